#pragma once
// The pickups' sounds, synthesised once on first use and shared by every world.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace content {

struct CollectableSounds {
    std::shared_ptr<const engine::AudioClip> coin;     // "coinCollected": a bright ding
    std::shared_ptr<const engine::AudioClip> crystal;  // "crystalCollected": a rising chime
    std::shared_ptr<const engine::AudioClip> ammoBox;  // "ammoBoxCollected": a metal clack
};

const CollectableSounds& collectableSounds();

}  // namespace content
