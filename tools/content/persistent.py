"""The objects that the first start-up screen creates and that live for the whole run, one prefab
each under prefabs/menu/: the game-wide values, the message panel, the cross-promotion reader and
the advert hooks."""
from menu_ui import GOLD, INK, WHITE, button, call, canvas, fill, image, label, rect
from objects import obj

NAMES = ["GlobalVariable", "MessagePanel", "ReadJson", "GoogleAds"]

BOX = (660, 340)
BUTTON = (288, 84)  # 240 drawn, 24 clear each side (ui/DialogButton.png)
MARGIN = 28


def message_panel():
    # The panel moves only anchors and pivots: OK sits at the bottom centre (one button) or the bottom
    # left (two), Close at the bottom right with its pivot at its left, so the offsets here suit all three.
    okay = button("Okay", rect((0.5, 0), pivot=(0.5, 0), pos=(0, MARGIN), size=BUTTON), "Ok",
                  color=(0.98, 0.62, 0.12, 1), sprite="ui/DialogButton.png", keys=["Return"])
    close = button("Close", rect((1, 0), pivot=(0, 0), pos=(-BUTTON[0], MARGIN), size=BUTTON), "Close",
                   on_click=[call(".", "MessagePanel", "Close")], color=(0.36, 0.4, 0.48, 1),
                   sprite="ui/DialogButton.png")
    close["active"] = False
    message = label("Message", "", rect((0, 0), (1, 1), pos=(0, 50), size=(-80, -150)), 34, INK, 4)
    box = image("Box", rect(size=BOX), "ui/Panel.png", WHITE, children=[message, okay, close])
    dialog = image("Dialog", fill(), None, [0.02, 0.03, 0.06, 0.62], children=[box], active=False)
    root = canvas("MessagePanel", [dialog], components=[{"type": "MessagePanel"}], order=100)
    return {"version": 1, "root": root}


def read_json():
    # The promotion image stays hidden until the feed has a picture to show.
    ad = image("AdImage", rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(300, 170)), None, [1, 1, 1, 1],
               active=False)
    root = canvas("ReadJson", [ad], components=[{"type": "ReadJson", "adImage": "AdImage"}], order=50)
    return {"version": 1, "root": root}


def outputs(dump):
    made = {
        "GlobalVariable": {"version": 1, "root": obj("GlobalVariable", [{"type": "GlobalVariable"}])},
        "MessagePanel": message_panel(),
        "ReadJson": read_json(),
        "GoogleAds": {"version": 1, "root": obj("GoogleAds", [{"type": "GoogleAds"}])},
    }
    return {"prefabs/menu/%s.prefab.json" % name: dump(data) for name, data in made.items()}


def instances():
    """The persistent objects as a scene places them."""
    return [{"prefab": "menu/" + name, "name": name} for name in NAMES]
