// An independent reader and writer of the profile's files: the profile's classes as the game
// declares them, serialized by the runtime's own BinaryFormatter. The interop test compiles it
// with mcs and runs it with mono.
//
//   ProfileOracle.exe write SCENARIO FILE   writes a scenario's profile, prints its dump
//   ProfileOracle.exe read FILE             reads a profile or cloud payload, prints its dump
//
// The dump is one line per value; floats as their bits and strings as their UTF-8 bytes in
// hex, so that two dumps are equal exactly when the values are.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum GameLevel {
    SURVIVAL, EPISODE1, EPISODE2, EPISODE3, EPISODE4, EPISODE5, EPISODE6, EPISODE7, EPISODE8,
    EPISODE9, EPISODE10, EPISODE11
}

public class Weapon {
    public enum WeaponType { NONE, PISTOL, AK47, UZI }
}

[Serializable]
public class LevelBestScore {
    public int score;
    public int time;
    public int numOfKill;
    public float accuracy;
    public GameLevel level;
    public int levelPart;
    public LevelBestScore(GameLevel level, int levelPart) { this.level = level; this.levelPart = levelPart; }
}

[Serializable]
public class GameData {
    public string fileVersion;
    public int gameVersion;
    public int highScore;
    public int highTime;
    public int maxNumOfKill;
    public int numOfGold;
    public int numOfCrystal;
    public float audioVolume;
    public float sfxVolume;
    public bool inGameRadarOn;
    public string last1FreeCrystalDate;
    public string last2FreeCrystalDate;
    public AchievementData achievements;
    public WeaponAchievements weapons;

    public GameData() {
        achievements = new AchievementData();
        weapons = new WeaponAchievements();
        weapons.addWeapon(Weapon.WeaponType.PISTOL);
        gameVersion = 18;
        numOfGold = 2000;
        numOfCrystal = 5;
        audioVolume = 0.4f;
        sfxVolume = 0.5f;
        inGameRadarOn = true;
        last1FreeCrystalDate = "";
        last2FreeCrystalDate = "";
    }

    [Serializable]
    public class AchievementData {
        public GameLevel level = GameLevel.EPISODE1;
        public int levelPart = 1;
        public List<LevelBestScore> levelScores;
        public AchievementData() {
            levelScores = new List<LevelBestScore>();
            levelScores.Add(new LevelBestScore(GameLevel.EPISODE1, 1));
            for (int l = (int)GameLevel.EPISODE2; l <= (int)GameLevel.EPISODE10; ++l)
                for (int p = 1; p <= 9; ++p) levelScores.Add(new LevelBestScore((GameLevel)l, p));
        }
    }

    [Serializable]
    public class WeaponAchievements {
        public List<WeaponData> weaponAchievementList = new List<WeaponData>();
        public void addWeapon(Weapon.WeaponType type) {
            foreach (WeaponData w in weaponAchievementList) {
                if (w.weaponType == type) { w.ammoLevel++; return; }
            }
            weaponAchievementList.Add(new WeaponData(type));
        }
    }

    [Serializable]
    public class WeaponData {
        public int ammoLevel;
        public int hitPointLevel;
        public Weapon.WeaponType weaponType;
        public WeaponData(Weapon.WeaponType type) { weaponType = type; }
    }

    [Serializable]
    public class OnlineGameData {
        public int gameVersion;
        public int highScore;
        public int highTime;
        public int maxNumOfKill;
        public int numOfGold;
        public int numOfCrystal;
        public string last1FreeCrystalDate;
        public string last2FreeCrystalDate;
        public AchievementData achievements;
        public WeaponAchievements weapons;
        public void getFromGameData(GameData g) {
            gameVersion = g.gameVersion; highScore = g.highScore; highTime = g.highTime;
            maxNumOfKill = g.maxNumOfKill; numOfGold = g.numOfGold; numOfCrystal = g.numOfCrystal;
            last1FreeCrystalDate = g.last1FreeCrystalDate; last2FreeCrystalDate = g.last2FreeCrystalDate;
            achievements = g.achievements; weapons = g.weapons;
        }
    }
}

public static class Oracle {
    static GameData Played() {
        GameData g = new GameData();
        g.fileVersion = "1.2 \u2013 \u00dcn\u00efc\u00f6d\u00e9 \u2713 \u7248 \U0001F680";
        g.highScore = 123456;
        g.highTime = 3599;
        g.maxNumOfKill = 987;
        g.numOfGold = 2147483000;
        g.numOfCrystal = 42;
        g.audioVolume = 0.123456789f;
        g.sfxVolume = 1e-7f;
        g.inGameRadarOn = false;
        g.last1FreeCrystalDate = "20240131";
        g.last2FreeCrystalDate = "20240130";
        g.achievements.level = GameLevel.EPISODE4;
        g.achievements.levelPart = 7;
        foreach (LevelBestScore s in g.achievements.levelScores) {
            if (s.level == GameLevel.EPISODE2) {
                s.score = 1000 * s.levelPart;
                s.time = 60 + s.levelPart;
                s.numOfKill = 10 * s.levelPart;
                s.accuracy = s.levelPart / 9f;
            } else if (s.level == GameLevel.EPISODE3 && s.levelPart < 7) {
                s.score = 77 * s.levelPart;
                s.time = s.levelPart;
                s.accuracy = 0.3f;
            }
        }
        // Acquired in another order, in a list whose capacity exceeds its size.
        g.weapons.weaponAchievementList = new List<GameData.WeaponData>(16);
        g.weapons.addWeapon(Weapon.WeaponType.UZI);
        g.weapons.addWeapon(Weapon.WeaponType.PISTOL);
        g.weapons.addWeapon(Weapon.WeaponType.AK47);
        for (int i = 0; i < 3; ++i) g.weapons.addWeapon(Weapon.WeaponType.UZI);
        for (int i = 0; i < 5; ++i) g.weapons.addWeapon(Weapon.WeaponType.AK47);
        g.weapons.weaponAchievementList[1].hitPointLevel = 2;
        g.achievements.levelScores.Capacity = 200;
        return g;
    }

    static GameData Version17(GameLevel reached) {
        GameData g = new GameData();
        g.gameVersion = 17;
        g.numOfGold = 999;
        g.highScore = 4321;
        g.achievements.level = reached;
        g.achievements.levelPart = 3;
        g.weapons.addWeapon(Weapon.WeaponType.AK47);
        g.last1FreeCrystalDate = "20230505";
        return g;
    }

    static object Scenario(string name) {
        switch (name) {
            case "new": return new GameData();
            case "played": return Played();
            case "version17": return Version17(GameLevel.EPISODE4);
            case "version17-episode1": return Version17(GameLevel.EPISODE1);
            case "online": {
                GameData.OnlineGameData o = new GameData.OnlineGameData();
                o.getFromGameData(Played());
                return o;
            }
        }
        throw new ArgumentException("unknown scenario " + name);
    }

    static string Hex(string s) {
        if (s == null) return "null";
        StringBuilder b = new StringBuilder("s:");
        foreach (byte x in Encoding.UTF8.GetBytes(s)) b.Append(x.ToString("x2"));
        return b.ToString();
    }

    static string Bits(float f) {
        return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }

    static void Shared(StringBuilder o, GameData.AchievementData a, GameData.WeaponAchievements w) {
        o.Append("achievements.level=").Append((int)a.level).Append('\n');
        o.Append("achievements.levelPart=").Append(a.levelPart).Append('\n');
        foreach (LevelBestScore s in a.levelScores) {
            o.Append("score=").Append((int)s.level).Append(',').Append(s.levelPart).Append(',')
                .Append(s.score).Append(',').Append(s.time).Append(',').Append(s.numOfKill)
                .Append(',').Append(Bits(s.accuracy)).Append('\n');
        }
        foreach (GameData.WeaponData x in w.weaponAchievementList) {
            o.Append("weapon=").Append((int)x.weaponType).Append(',').Append(x.ammoLevel)
                .Append(',').Append(x.hitPointLevel).Append('\n');
        }
    }

    static string Dump(object graph) {
        StringBuilder o = new StringBuilder();
        GameData g = graph as GameData;
        if (g != null) {
            o.Append("GameData\n");
            o.Append("fileVersion=").Append(Hex(g.fileVersion)).Append('\n');
            o.Append("gameVersion=").Append(g.gameVersion).Append('\n');
            o.Append("highScore=").Append(g.highScore).Append('\n');
            o.Append("highTime=").Append(g.highTime).Append('\n');
            o.Append("maxNumOfKill=").Append(g.maxNumOfKill).Append('\n');
            o.Append("numOfGold=").Append(g.numOfGold).Append('\n');
            o.Append("numOfCrystal=").Append(g.numOfCrystal).Append('\n');
            o.Append("audioVolume=").Append(Bits(g.audioVolume)).Append('\n');
            o.Append("sfxVolume=").Append(Bits(g.sfxVolume)).Append('\n');
            o.Append("inGameRadarOn=").Append(g.inGameRadarOn ? 1 : 0).Append('\n');
            o.Append("last1FreeCrystalDate=").Append(Hex(g.last1FreeCrystalDate)).Append('\n');
            o.Append("last2FreeCrystalDate=").Append(Hex(g.last2FreeCrystalDate)).Append('\n');
            Shared(o, g.achievements, g.weapons);
            return o.ToString();
        }
        GameData.OnlineGameData p = (GameData.OnlineGameData)graph;
        o.Append("OnlineGameData\n");
        o.Append("gameVersion=").Append(p.gameVersion).Append('\n');
        o.Append("highScore=").Append(p.highScore).Append('\n');
        o.Append("highTime=").Append(p.highTime).Append('\n');
        o.Append("maxNumOfKill=").Append(p.maxNumOfKill).Append('\n');
        o.Append("numOfGold=").Append(p.numOfGold).Append('\n');
        o.Append("numOfCrystal=").Append(p.numOfCrystal).Append('\n');
        o.Append("last1FreeCrystalDate=").Append(Hex(p.last1FreeCrystalDate)).Append('\n');
        o.Append("last2FreeCrystalDate=").Append(Hex(p.last2FreeCrystalDate)).Append('\n');
        Shared(o, p.achievements, p.weapons);
        return o.ToString();
    }

    public static int Main(string[] args) {
        BinaryFormatter formatter = new BinaryFormatter();
        if (args.Length == 3 && args[0] == "write") {
            object graph = Scenario(args[1]);
            using (FileStream f = File.Create(args[2])) formatter.Serialize(f, graph);
            Console.Out.Write(Dump(graph));
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            object graph;
            using (FileStream f = File.OpenRead(args[1])) graph = formatter.Deserialize(f);
            Console.Out.Write(Dump(graph));
            return 0;
        }
        Console.Error.WriteLine("usage: ProfileOracle.exe write SCENARIO FILE | read FILE");
        return 64;
    }
}
