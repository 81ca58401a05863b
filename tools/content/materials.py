"""Materials of the bike, the rider, the track and the HUD. The shop swaps the named slots."""
from objects import dump
from shop_ui import default_texture

MATERIALS = {
    # Named slots the shop swaps.
    "TextureObject": {"color": "#ffffff", "mainTexture": default_texture("body"),
                      "specular": 0.35},
    "WheelObject": {"color": "#ffffff", "mainTexture": default_texture("wheels"),
                    "tiling": [1, 1], "specular": 0.05},
    "RimObject": {"color": "#ffffff", "mainTexture": default_texture("rims"), "specular": 0.8},
    "Tshrt": {"color": "#ffffff", "mainTexture": default_texture("shirt"), "specular": 0.1},
    "Boot": {"color": "#ffffff", "mainTexture": default_texture("boots"), "specular": 0.3},
    "Pant": {"color": "#ffffff", "mainTexture": default_texture("pants"), "specular": 0.1},
    "Glose": {"color": "#ffffff", "mainTexture": default_texture("helmet"), "specular": 0.6},
    # The bike's paint; the shop tints it, white until a colour is bought.
    "BikeColor": {"color": "#ffffff", "specular": 0.6},
    # Fixed parts.
    "BikeChrome": {"color": "#c9ccd1", "specular": 0.9},
    "BikeBlack": {"color": "#202124", "specular": 0.15},
    "BikeEngine": {"color": "#6d7178", "specular": 0.5},
    "RiderSkin": {"color": "#e0ac84"},
    "HelmetVisor": {"color": "#20262e", "specular": 1.0},
    "Headlamp": {"color": "#fff7c2", "unlit": True},
    # The track.
    "Grass": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=2&a=#6aa84f&b=#5d9945",
              "tiling": [0.25, 0.25]},
    "TrackDirt": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=10&seed=3&a=#a0784e&b=#8a6540",
                  "tiling": [0.25, 0.25]},
    "RampWood": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=6&a=#c8955c&b=#b07f4a",
                 "tiling": [0.5, 0.5], "specular": 0.1},
    "RampSide": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=8&a=#8a8f96&b=#7b8087",
                 "tiling": [0.25, 0.25]},
    "WallBrick": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=8&a=#b5523b&b=#9c4431",
                  "tiling": [0.5, 0.5]},
    "MarkerWhite": {"color": "#f5f5f5"},
    "MarkerRed": {"color": "#d6402c"},
    "TreeTrunk": {"color": "#7a5230"},
    "TreeLeaves": {"color": "#3f8a3a"},
    "Hill": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=6&seed=11&a=#7fb069&b=#6b9a58"},
    "UiButton": {"color": "#ffffff", "unlit": True},
    # The other course looks (looks.py).
    "Sand": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=8&seed=21&a=#e0b47a&b=#cf9f62",
             "tiling": [0.25, 0.25]},
    "SandTrack": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=12&seed=22&a=#b9834f&b=#a06d3e",
                  "tiling": [0.25, 0.25]},
    "CanyonRock": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=7&a=#b4532f&b=#9a4326",
                   "tiling": [0.2, 0.2]},
    "CanyonCap": {"color": "#d98a55"},
    "Cactus": {"color": "#4f7d3a", "specular": 0.2},
    "Gravel": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=14&seed=31&a=#858079&b=#716c65",
               "tiling": [0.25, 0.25]},
    "QuarryTrack": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=9&seed=32&a=#76706a&b=#625d58",
                    "tiling": [0.25, 0.25]},
    "Heap": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=6&seed=33&a=#a0937f&b=#8c806d"},
    "Container": {"color": "#e8b423", "specular": 0.3},
    "ContainerBlue": {"color": "#2d5fa8", "specular": 0.3},
    "Steel": {"color": "#5c6168", "specular": 0.6},
    "NightGrass": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=2&a=#2f5a2a&b=#294f25",
                   "tiling": [0.25, 0.25]},
    "NightTrack": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=10&seed=3&a=#8a7052&b=#735c43",
                   "tiling": [0.25, 0.25]},
    "NightHill": {"color": "#1c2a30"},
    "LampGlow": {"color": "#ffe9a8", "unlit": True},
    "LampPool": {"color": "#6b6240", "unlit": True},
    # Pickups and markers.
    "StarGold": {"color": "#ffd23a", "specular": 0.9},
    "CoinGold": {"color": "#f0b429", "specular": 0.8},
    "BombBlack": {"color": "#26282c", "specular": 0.7},
    "Water": {"color": "#3d7fc4", "specular": 1.0},
    "CheckpointFlag": {"color": "#2f9e44"},
    "FinishBanner": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=8&a=#111111&b=#f5f5f5"},
}


def outputs():
    out = {}
    for name, m in MATERIALS.items():
        data = {"version": 1}
        data.update(m)
        out["materials/%s.material.json" % name] = dump(data, indent=2, ensure_ascii=True)
    return out
