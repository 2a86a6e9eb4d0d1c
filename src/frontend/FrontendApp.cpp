#include "frontend/FrontendApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DesktopSettingsController.h"
#include "app/SoundtrackController.h"
#include "art/ArtNames.h"
#include "art/DemoScene.h"
#include "art/Pictures.h"
#include "art/ProceduralTextures.h"
#include "art/Soundtracks.h"
#include "art/models/ModelLibrary.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/effects/Effects.h"
#include "engine/input/Input.h"
#include "engine/render/RenderResources.h"
#include "engine/ui/EventSystem.h"
#include "frontend/AudioMixer.h"
#include "frontend/ControlMapper.h"
#include "frontend/EffectsRenderer.h"
#include "frontend/FrozenScene.h"
#include "frontend/FramePacer.h"
#include "frontend/GameSession.h"
#include "frontend/GameWindow.h"
#include "frontend/InputFeeder.h"
#include "frontend/OverlayRenderer.h"
#include "frontend/PoseReader.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/TextCache.h"
#include "frontend/TextureCache.h"
#include "frontend/UiRenderer.h"
#include "platform/settings/DesktopSettings.h"

namespace frontend {

namespace {

constexpr int DEMO_ENEMIES = 60;       // the crowd of the demo scene without a benchmark
constexpr double BENCH_WARM_UP = 1.0;  // seconds of a benchmark not measured

struct BenchFigures {
    int frames = 0;
    double seconds = 0.0;
    std::clock_t cpuStart = 0;  // processor time of all threads when measuring began
    double cpuSeconds = 0.0;
    int64_t triangles = 0;
    int drawCalls = 0;
};

// SDL and its subsystems, shut down in reverse when the run ends.
class SdlSession {
  public:
    SdlSession() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ready_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!ready_) return;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            engine::Log::write(std::string("Input - no game controllers: ") + SDL_GetError());
        }
    }
    ~SdlSession() {
        if (ready_) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ready() const { return ready_; }
    // Sound starts once the menu is up: the first frame needs none, and a run that ends there
    // neither opens nor closes a device. Without a sound card the game goes on silently.
    void startAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::write(std::string("Audio - no sound: ") + SDL_GetError());
        }
    }

  private:
    bool ready_ = false;
};

// The soundtrack's tracks, synthesized on threads of their own once the menu is up (it takes
// longer than the rest of the start) and handed to the soundtrack one by one as they are done.
class TrackSynthesis {
  public:
    bool started() const { return started_; }
    void start() {
        started_ = true;
        for (const std::string_view name : art::music::names())
            tracks_.push_back(
                std::async(std::launch::async, [name] { return art::music::clip(name); }));
    }
    // Once a frame: the tracks finished since the last call go to the soundtrack.
    void deliver() {
        std::vector<std::shared_ptr<const engine::AudioClip>> done;
        for (auto& track : tracks_) {
            const bool ready = track.valid() && track.wait_for(std::chrono::seconds(0)) ==
                                                    std::future_status::ready;
            if (ready) done.push_back(track.get());
        }
        if (!done.empty() && SoundtrackController::Instance != nullptr)
            SoundtrackController::Instance->voice(done);
    }

  private:
    bool started_ = false;
    std::vector<std::future<std::shared_ptr<const engine::AudioClip>>> tracks_;
};

// Writes the painted pictures for the next runs; a failure only costs them the painting.
void keepPictures(const std::filesystem::path& file, const std::vector<uint8_t>& packed) {
    if (const engine::Status kept = pictures::save(file, packed); !kept) {
        engine::Log::write("The pictures cannot be kept in " + file.string() + ": " +
                           kept.error().message);
    }
}

// The windowed run itself; a screenshot run leaves the writing of its picture in `picture`.
int runWindow(const CommandLine& options, std::future<engine::Status>& picture) {
    // The pictures are painted, and the game's scenes built, on other threads while SDL and
    // the window start. The three share nothing: the scenes name the pictures but do not look
    // at them, and the window touches no part of the world until both are done.
    const uint64_t seed = options.seed.value_or(static_cast<uint64_t>(std::time(nullptr)));
    engine::World world(seed);
    auto& resources = world.system<engine::RenderResources>();
    // The pictures come from the file of the last run when it was this build's; only what it
    // lacks is painted, and then the file is written again (true).
    const std::filesystem::path pictureFile = pictures::storeFile(options.dataDirectory);
    const uint64_t stamp = pictures::buildStamp();
    std::future<bool> painting = std::async(std::launch::async, [&resources, &pictureFile, stamp] {
        const bool stored = pictures::load(pictureFile, stamp, resources);
        const size_t before = resources.textureNames().size();
        art::installTextures(resources);
        art::installPictures(resources);
        return !stored || resources.textureNames().size() != before;
    });
    const bool bench = options.benchRenderEnemies >= 0;
    std::future<std::unique_ptr<GameSession>> building;
    if (!bench && !options.demo) {
        building = std::async(std::launch::async, [&world, &options] {
            return std::make_unique<GameSession>(world, options.debug, options.startMode);
        });
    }
    SdlSession sdl;
    if (!sdl.ready()) {
        std::fprintf(stderr, "zerathon: SDL does not start: %s\n", SDL_GetError());
        return 1;
    }
    // The window opens as the player left it (a benchmark always at the same size, windowed),
    // fitted into the display's usable area; a display mode on the command line wins.
    namespace desktopSettings = platform::settings;
    desktopSettings::Settings saved =
        desktopSettings::load(desktopSettings::settingsFile(options.dataDirectory)).settings;
    if (bench) saved = {};
    int areaWidth = 0, areaHeight = 0;
    if (GameWindow::usableArea(areaWidth, areaHeight)) saved.fitWindow(areaWidth, areaHeight);
    GameWindow::Settings settings;
    settings.width = saved.windowWidth;
    settings.height = saved.windowHeight;
    settings.minWidth = desktopSettings::Settings::MIN_WINDOW_WIDTH;
    settings.minHeight = desktopSettings::Settings::MIN_WINDOW_HEIGHT;
    const bool savedFullscreen = saved.windowMode == desktopSettings::WindowMode::BORDERLESS;
    settings.fullscreen = !bench && (options.display == CommandLine::Display::DEFAULT
                                         ? savedFullscreen
                                         : options.display == CommandLine::Display::FULLSCREEN);
    settings.vsync = !bench;
    settings.resizable = !bench;
    auto opened = GameWindow::open(settings);
    if (!opened) {
        std::fprintf(stderr, "zerathon: %s\n", opened.error().message.c_str());
        return 1;
    }
    std::unique_ptr<GameWindow> window = std::move(opened.value());

    const art::ModelLibrary library;
    TextureCache textures;
    SceneRenderer renderer(library, textures);
    if (!renderer.valid()) {
        std::fprintf(stderr,
                     "zerathon: the renderer does not start (run with --debug for the log)\n");
        return 1;
    }
    EffectsRenderer effects;
    FrozenScene frozen;
    OverlayRenderer overlay;
    TextCache text;
    UiRenderer ui(overlay, text, textures);
    const PoseReader poses;
    std::optional<AudioMixer> mixer;
    // The game, or the render demo for benchmarks and on request.
    std::unique_ptr<GameSession> session = building.valid() ? building.get() : nullptr;
    std::future<void> storing;  // the painted pictures, written while the game goes on
    if (painting.get() && !pictureFile.empty() && stamp != 0) {
        storing = std::async(std::launch::async, keepPictures, pictureFile,
                             pictures::pack(stamp, resources));
    }
    art::DemoSceneStats demo;
    if (!session) {
        demo = art::buildDemoScene(world, bench ? options.benchRenderEnemies : DEMO_ENEMIES);
    }
    InputFeeder feeder;
    ControlMapper controls;
    auto& input = world.system<engine::Input>();
    auto& events = world.system<engine::EventSystem>();
    feeder.start(input);
    GameActions demoActions;
    // In the demo, pausing holds the scene's time.
    demoActions.pause = [&world] { world.setTimeScale(world.timeScale() > 0.0 ? 0.0 : 1.0); };
    demoActions.back = demoActions.pause;
    const GameActions& actions = session ? session->actions() : demoActions;
    int frameCap = 0;  // frames per second; 0: none
    // A mode the settings ask for mid-frame is taken at the next frame's start, so that no frame
    // is laid out for one size and drawn at another.
    std::optional<bool> wantFullscreen;
    DesktopSettingsController* desktop = session ? DesktopSettingsController::Instance : nullptr;
    if (desktop != nullptr) {
        // The settings take effect at once, each time they change; a display mode given on the
        // command line wins at start.
        desktop->load(desktopSettings::settingsFile(options.dataDirectory));
        bool first = true;
        desktop->setListener([&, first](const desktopSettings::Settings& s) mutable {
            controls.setSettings(s);
            window->setVsync(s.vsync);
            if (!first || options.display == CommandLine::Display::DEFAULT) {
                wantFullscreen = s.windowMode == desktopSettings::WindowMode::BORDERLESS;
            }
            frameCap = s.frameCap;
            first = false;
        });
    }
    // F11 and Alt+Enter: the switch is made and the settings file remembers the mode, with the
    // window's own size for when it is windowed again.
    const auto switchFullscreen = [&] {
        const bool wanted = !window->fullscreen();
        if (desktop != nullptr) {
            int windowedWidth = 0, windowedHeight = 0;
            window->windowedSize(windowedWidth, windowedHeight);
            desktop->change([&](desktopSettings::Settings& s) {
                s.windowMode = wanted ? desktopSettings::WindowMode::BORDERLESS
                                      : desktopSettings::WindowMode::WINDOW;
                s.windowWidth = windowedWidth;
                s.windowHeight = windowedHeight;
            });
        }
        window->setFullscreen(wanted);
    };

    SDL_DisplayMode mode{};
    FramePacer pacer(SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0);
    BenchFigures figures;
    double benchClock = 0.0;
    double lastFps = 0.0;
    int fpsFrames = 0;
    double fpsClock = 0.0;
    TrackSynthesis music;
    auto last = std::chrono::steady_clock::now();
    bool running = true;
    while (running && !engine::Application::quitRequested()) {
        if (wantFullscreen) window->setFullscreen(*wantFullscreen);
        wantFullscreen.reset();
        int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
        window->drawableSize(width, height);
        window->windowSize(windowWidth, windowHeight);
        // Input first, then the widgets it reaches, then the frame that reads both.
        input.beginFrame();
        feeder.setSurface(input, windowWidth, windowHeight, width, height);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) running = false;
            bool toggle = false;
            if (window->handleWindowKey(event, toggle)) {
                if (toggle) switchFullscreen();
                continue;
            }
            feeder.feed(input, event);
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (desktop != nullptr) {
                    desktop->onFocusLost();
                } else if (actions.pause && world.timeScale() > 0.0) {
                    actions.pause();
                }
            }
        }
        // A switch of full screen or a resize among the events is drawn in this very frame: the
        // viewport, the projection and the interface's canvases follow the new size at once.
        int newWidth = 0, newHeight = 0;
        window->drawableSize(newWidth, newHeight);
        if (newWidth != width || newHeight != height) {
            width = newWidth;
            height = newHeight;
            window->windowSize(windowWidth, windowHeight);
            feeder.setSurface(input, windowWidth, windowHeight, width, height);
        }
        if (session) session->update();
        events.process();
        controls.apply(
            world, feeder.mouseInUse(),
            [&renderer](const engine::Vector3& at, engine::Vector2& pixel) {
                return renderer.worldToScreen(at, pixel);
            },
            actions, height);
        const auto now = std::chrono::steady_clock::now();
        const double realDelta = std::chrono::duration<double>(now - last).count();
        last = now;
        world.step(std::clamp(realDelta, 0.0, MAX_FRAME_DELTA));
        world.restWorkers();  // (the frame is drawn next)
        music.deliver();
        if (mixer) mixer->update(world);

        const bool arrowShown = !(session && session->crosshairShown());
        if (arrowShown != (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE))
            SDL_ShowCursor(arrowShown ? SDL_ENABLE : SDL_DISABLE);
        // A paused game's camera is off: its picture, drawn once, stays under the menus.
        const engine::Camera* paused = session ? session->pausedGameCamera() : nullptr;
        bool drewScene = false;
        if (paused != nullptr) {
            frozen.capture(world, renderer, poses, *paused, width, height);
        } else {
            frozen.forget();
            drewScene = renderer.render(world, width, height, poses);
            if (drewScene) effects.render(world, renderer);
        }
        overlay.begin(width, height);
        if (paused != nullptr) {
            frozen.draw(overlay);
        } else if (!drewScene) {
            // Menus without a scene behind them show deep space.
            overlay.rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                         {1.0f, 1.0f, 1.0f, 1.0f}, textures.get(world, art::SPACE_BACKDROP));
        } else {
            effects.drawScreen(world, overlay, width, height);
        }
        ui.draw(world, renderer, height);
        controls.drawFocus(overlay, height);
        fpsFrames += 1;
        fpsClock += realDelta;
        if (fpsClock >= 0.5) {
            lastFps = fpsFrames / fpsClock;
            fpsFrames = 0;
            fpsClock = 0.0;
        }
        if (!session && !bench && options.screenshotFile.empty()) {
            char line[160];
            std::snprintf(line, sizeof(line), "Zerathon %s  |  %d enemies  |  %.0f fps",
                          std::string(engine::Application::version()).c_str(), demo.enemies,
                          lastFps);
            overlay.text(text, line, std::max(14, height / 40), 12.0f, 10.0f,
                         {1.0f, 1.0f, 1.0f, 0.85f});
        }
        overlay.end();
        text.endFrame();

        if (!options.screenshotFile.empty() &&
            world.unscaledTime() >= options.screenshotAfterSeconds) {
            glFinish();
            picture = std::async(std::launch::async, writePng, options.screenshotFile, width,
                                 height, readWindowPixels(width, height));
            running = false;
        }
        window->swap();
        // The menu is up: sound starts and the music may be made (not for a run that ends here).
        if (running && !mixer) {
            sdl.startAudio();
            mixer.emplace();
            if (session && mixer->open()) music.start();
        }
        // The player's cap, if any, and without vertical sync the display's rate.
        if (frameCap > 0) {
            const auto due = last + std::chrono::duration<double>(1.0 / frameCap);
            std::this_thread::sleep_until(due);
        }
        if (!bench) pacer.pace();

        if (bench) {
            benchClock += realDelta;
            if (benchClock > BENCH_WARM_UP) {
                if (figures.frames == 0) figures.cpuStart = std::clock();
                figures.frames += 1;
                figures.seconds += realDelta;
                figures.triangles = renderer.stats().triangles;
                figures.drawCalls = renderer.stats().drawCalls + effects.drawCalls();
            }
            if (figures.seconds >= options.benchSeconds) {
                figures.cpuSeconds =
                    static_cast<double>(std::clock() - figures.cpuStart) / CLOCKS_PER_SEC;
                running = false;
            }
        }
    }
    // A window the player resized is remembered for the next run (a size only fitted to this
    // display is not: the saved one still holds on the display it was made for).
    if (desktop != nullptr) {
        int windowedWidth = 0, windowedHeight = 0;
        window->windowedSize(windowedWidth, windowedHeight);
        if (windowedWidth != settings.width || windowedHeight != settings.height) {
            desktop->change([&](desktopSettings::Settings& s) {
                s.windowWidth = windowedWidth;
                s.windowHeight = windowedHeight;
            });
        }
    }
    if (bench) {
        const auto* shown = world.findSystem<engine::Effects>();
        const std::pair<size_t, size_t> liveEffects{shown ? shown->liveParticles() : 0,
                                                    shown ? shown->liveDecals() : 0};
        const double fps = figures.seconds > 0.0 ? figures.frames / figures.seconds : 0.0;
        int width = 0, height = 0;
        window->drawableSize(width, height);
        std::printf(
            "bench-render: %d enemies at %dx%d on %s, %d cores: %.1f fps (%.2f ms a frame), "
            "%lld triangles, %d draws a frame, %.2f ms of processor time a frame, "
            "%zu particles and %zu decals live\n",
            options.benchRenderEnemies, width, height,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCPUCount(), fps,
            fps > 0.0 ? 1000.0 / fps : 0.0, static_cast<long long>(figures.triangles),
            figures.drawCalls,
            figures.frames > 1 ? 1000.0 * figures.cpuSeconds / (figures.frames - 1) : 0.0,
            liveEffects.first, liveEffects.second);
    }
    return 0;
}

}  // namespace

int runFrontend(const CommandLine& options) {
    // The picture of a screenshot run is encoded while the window and SDL close.
    std::future<engine::Status> picture;
    int exitCode = runWindow(options, picture);
    if (picture.valid()) {
        if (const engine::Status written = picture.get(); !written) {
            std::fprintf(stderr, "zerathon: %s\n", written.error().message.c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace frontend
