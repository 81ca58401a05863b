"""The customisation shop of the home menu: the goods (names, prices, looks), their textures, the
bike and rider showroom panels with their seven shop lists and the paint picker, the camera poses
of the two showrooms, and the object that holds the slots' materials and textures.

A shop list is a panel whose child 0 is its title and whose children 1 to n are its items, each
named by its own child index; item k sells texture k - 1 of its slot. An item's child 0 is its
price label ("Use" once owned) with the coin icon as its child 0, child 1 the look's swatch and
name, child 2 the buy button, hidden until the item is chosen while not owned."""
import json
import os

from menu_ui import GOLD, WHITE, button, call, fill, image, label, rect, shadowed
from objects import obj
import shop_art

# The goods of each slot: the list panel it is sold in, the select operation, and its looks in
# texture order, each with its name and price; the first is owned from the start.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "shop_goods.json"), encoding="utf-8") as f:
    SLOTS = json.load(f)["slots"]

BIKE_SLOTS = ["body", "wheels", "rims"]
RIDER_SLOTS = ["shirt", "boots", "pants", "helmet"]
PAINT_PRICE = 250  # what UIManager.SetBikeColor charges

SHOP = "Shop"  # the root object holding the slots and the paint picker's game side
CANVAS = "HomeCanvas"
BIKE_ROOM = "BikeShowroom"
RIDER_ROOM = "ManShowroom"
PAINT = "PaintPanel"

ITEM = (150, 196)
SPACING = 160
LIST_SIZE = (5 * SPACING + 12, 222)
PANEL_TINT = [0.05, 0.07, 0.12, 0.78]
CARD_TINT = [0.14, 0.18, 0.27, 0.95]
BUY_GREEN = (0.22, 0.72, 0.32, 1)
TAB_BLUE = (0.16, 0.42, 0.78, 1)
CARD_BADGE = [0.05, 0.07, 0.12, 0.72]

# Camera poses of the two showrooms from the showcase bike's place: the bike sits above the shop
# list, the rider fills the same space.
BIKE_POSE = {"position": (0, 1.4, -5.6), "euler": (10.5, 0, 0)}
RIDER_POSE = {"position": (0, 1.45, -4.1), "euler": (8.5, 0, 0)}


def texture_path(slot, n):
    return "shop/%s%d.png" % (slot["slot"].capitalize(), n)


def slot(name):
    return next(s for s in SLOTS if s["slot"] == name)


def menu_call(op, arg=None):
    return call(CANVAS, "UIManager", op, arg)


def shop_call(owner, op, arg=None):
    return call(SHOP, owner, op, arg)


def hide_buttons():
    return shop_call("BikeDecoration", "HideButton")


def item(s, k):
    """Item k (1 on) of a slot's list: texture k - 1."""
    good = s["goods"][k - 1]
    name, price = good["name"], good["price"]
    owned = k == 1
    icon = image("Icon", rect((0, 0.5), pivot=(1, 0.5), pos=(-3, 0), size=(26, 26)), "ui/Coin.png",
                 WHITE, raycast=False, active=False if owned else None)
    # The label is centred in the card; the icon hangs off its left end, so the label is as wide as
    # its text would be: a price of four digits at this size.
    price_label = obj("Label", [rect((0.5, 0), pivot=(0.5, 0), pos=(10, 54), size=(72, 30)),
                                {"type": "Text", "text": "Use" if owned else str(price), "fontSize": 24,
                                 "alignment": 4, "bold": True, "color": GOLD, "raycastTarget": False}],
                      children=[icon], layer="UI")
    swatch = image("Swatch", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(128, 72)), texture_path(s, k - 1),
                   WHITE, raycast=False, children=[
                       label("Name", name, rect((0, 0), (1, 0), pivot=(0.5, 1), pos=(0, -4), size=(16, 28)), 21,
                             WHITE, 4, True)])
    buy = button("Buy", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(128, 40)), "BUY",
                 on_click=[shop_call("BikeDecoration", "BuyButton", price)], color=BUY_GREEN, size=24)
    buy["active"] = False
    return obj(str(k), [
        rect((0.5, 0.5), pos=(0, -10), size=ITEM),
        {"type": "Image", "sprite": "ui/CourseEntry.png", "color": CARD_TINT},
        {"type": "Button", "onClick": [shop_call(s["owner"], s["select"], k - 1)], "pressedColor": [0.8, 0.8, 0.8, 1]},
        {"type": "ListBox"}], children=[price_label, swatch, buy], layer="UI")


TAB = (150, 50, 10)  # width, height, gap


def tab_x(i, count):
    """The centre of tab i of count, from the middle of the showroom."""
    width, _, gap = TAB
    return -(count * width + (count - 1) * gap) / 2 + width / 2 + i * (width + gap)


def marker(i, count):
    """A gold bar along the panel's top edge under its own tab (the panel's child 0, never an item)."""
    return image("Marker", rect((0.5, 1), pivot=(0.5, 1), pos=(tab_x(i, count), -3), size=(TAB[0] - 24, 6)), None,
                 GOLD, raycast=False)


def shop_list(s, active, tab, tabs_count):
    """A slot's list: child 0 the marker of its tab, then one item a look."""
    items = [item(s, k) for k in range(1, len(s["goods"]) + 1)]
    return obj(s["list"], [
        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=LIST_SIZE),
        {"type": "Image", "sprite": "ui/Panel.png", "color": PANEL_TINT},
        {"type": "CircularList", "spacing": SPACING},
        {"type": "BikeChange"}], children=[marker(tab, tabs_count)] + items, layer="UI", active=active)


def tabs(room, names, extra_panels=()):
    """One tab a list (and the paint panel), each showing its own and hiding the others."""
    panels = [slot(n)["list"] for n in names] + list(extra_panels)
    captions = [slot(n)["tab"] for n in names] + ["PAINT" for _ in extra_panels]
    out = []
    for i, (panel, caption) in enumerate(zip(panels, captions)):
        clicks = [hide_buttons()]
        clicks += [menu_call("SetFalse", "%s/%s/%s" % (CANVAS, room, p)) for p in panels if p != panel]
        clicks += [menu_call("SetTrue", "%s/%s/%s" % (CANVAS, room, panel))]
        at = rect((0.5, 0), pivot=(0.5, 0), pos=(tab_x(i, len(panels)), LIST_SIZE[1] + 28), size=TAB[:2])
        out.append(button("Tab" + caption.capitalize(), at, caption, on_click=clicks, color=TAB_BLUE, size=24))
    return out


def paint_panel(tab, tabs_count):
    """The paint: the picker, its price and the button that buys the colour it shows."""
    # Held, the grip drags the picker about the screen.
    grip = obj("Grip", [rect((0, 1), pivot=(0.5, 0.5), pos=(-22, 22), size=(36, 36)),
                        {"type": "Image", "sprite": "ui/Disc.png", "color": [1, 1, 1, 0.9]},
                        {"type": "Button", "onPress": [shop_call("BikeColorPicker", "MoveDarg", True)],
                         "onRelease": [shop_call("BikeColorPicker", "MoveDarg", False)],
                         "pressedColor": [0.8, 0.8, 0.8, 1]}], layer="UI", children=[
        label("Caption", "\u2725", fill(), 24, [0.1, 0.12, 0.2, 1], 4, True)])
    picker = obj("Picker", [rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-130, 0), size=(400, 176)),
                            {"type": "ColorPicker", "hueStripWidth": 36, "spacing": 14, "knobSize": 22}],
                 children=[grip], layer="UI")
    buy = button("SetColor", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(230, -36), size=(240, 60)), "SET COLOUR",
                 on_click=[menu_call("SetBikeColor")], color=BUY_GREEN, size=30)
    price = obj("Price", [rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(248, 40), size=(120, 40)),
                          {"type": "Text", "text": str(PAINT_PRICE), "fontSize": 32, "alignment": 4, "bold": True,
                           "color": GOLD, "raycastTarget": False}], layer="UI", children=[
        image("Icon", rect((0, 0.5), pivot=(1, 0.5), pos=(-2, 0), size=(34, 34)), "ui/Coin.png", WHITE,
              raycast=False)])
    return obj(PAINT, [
        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=LIST_SIZE),
        {"type": "Image", "sprite": "ui/Panel.png", "color": PANEL_TINT}],
        children=[marker(tab, tabs_count), picker, price, buy], layer="UI",
        active=False)


def top_bar(title, back_to, switch_caption, switch_calls):
    back = button("Back", rect((0, 1), pivot=(0, 1), pos=(28, -22), size=(170, 64)), "\u25c0 BACK",
                  on_click=[hide_buttons(), menu_call("SetTrue", back_to), menu_call("BackToHome")],
                  color=(0.85, 0.25, 0.2, 1), size=28, keys=None)
    header = shadowed("Header", title, rect((1, 1), pivot=(1, 1), pos=(-276, -22), size=(380, 68)), 44, align=5)
    # The home panel and its coin badge are hidden here: the showroom shows the balance itself.
    balance = image("CoinBadge", rect((1, 1), pivot=(1, 1), pos=(-32, -22), size=(220, 68)), "ui/Button.png", CARD_BADGE,
                    raycast=False, children=[
                        image("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(48, 48)), "ui/Coin.png",
                              WHITE, raycast=False),
                        obj("Coin", [rect((0, 0), (1, 1), pos=(28, 0), size=(-76, 0)),
                                     {"type": "Text", "text": "00", "fontSize": 36, "alignment": 4, "bold": True,
                                      "color": WHITE, "raycastTarget": False}, {"type": "CoinBalance"}], layer="UI")])
    switch = button("Switch", rect((0, 1), pivot=(0, 1), pos=(216, -22), size=(190, 64)), switch_caption,
                    on_click=switch_calls, color=TAB_BLUE, size=28)
    return [header, back, switch, balance]


def showroom(name, title, names, back_to, switch_caption, switch_calls, paint=False):
    count = len(names) + (1 if paint else 0)
    lists = [shop_list(slot(n), i == 0, i, count) for i, n in enumerate(names)]
    extra_panels = [PAINT] if paint else []
    children = top_bar(title, back_to, switch_caption, switch_calls) + tabs(name, names, extra_panels) + lists
    if paint:
        children.append(paint_panel(len(names), count))
    return obj(name, [fill()], children=children, layer="UI", active=False)


def showrooms(home_panel):
    """The bike and the rider showroom panels (children 3 and 4 of the home menu's root);
    home_panel is the path of the main home panel, which their back buttons show again."""
    to_rider = [hide_buttons(), menu_call("SetFalse", "%s/%s" % (CANVAS, BIKE_ROOM)),
                menu_call("SetTrue", "%s/%s" % (CANVAS, RIDER_ROOM)), menu_call("Man")]
    to_bike = [hide_buttons(), menu_call("SetFalse", "%s/%s" % (CANVAS, RIDER_ROOM)),
               menu_call("SetTrue", "%s/%s" % (CANVAS, BIKE_ROOM)), menu_call("BikeSelection")]
    return [showroom(BIKE_ROOM, "BIKE SHOP", BIKE_SLOTS, home_panel, "RIDER \u25b6", to_rider, paint=True),
            showroom(RIDER_ROOM, "RIDER SHOP", RIDER_SLOTS, home_panel, "BIKE \u25b6", to_bike)]


def open_shop_calls(home_panel):
    """What the home menu's shop button does: the bike showroom and its camera."""
    return [menu_call("SetFalse", home_panel), menu_call("SetTrue", "%s/%s" % (CANVAS, BIKE_ROOM)),
            menu_call("BikeSelection")]


def shop_object():
    """The slots' materials and textures, and the paint picker's game side; active from the start
    so the saved looks are on the bike and rider before a showroom opens."""
    comps = []
    for owner in ("BikeDecoration", "ManDecoration"):
        comp = {"type": owner}
        for s in SLOTS:
            if s["owner"] == owner:
                comp[s["field"]] = [texture_path(s, n) for n in range(len(s["goods"]))]
                comp[s["material"]] = s["material"]
        comps.append(comp)
    comps.append({"type": "BikeColorPicker", "BikeColorM": ["BikeColor"],
                  "Picker": "%s/%s/%s/Picker" % (CANVAS, BIKE_ROOM, PAINT), "parentCanvasOfImageToMove": CANVAS})
    return obj(SHOP, comps)


def furnish(scene, home_panel="HomeCanvas/HomePanel"):
    """The home scene with the shop in it: the menu's children 3 and 4 become the two showrooms,
    the home panel's shop button opens the bike showroom, the showroom poses suit their panels,
    and the shop's own object comes before the menu's canvas."""
    objects = scene["objects"]
    at = next(i for i, o in enumerate(objects) if o.get("name") == CANVAS)
    children = objects[at]["children"]
    assert [c["name"] for c in children[3:5]] == [BIKE_ROOM, RIDER_ROOM], "the showrooms are children 3 and 4"
    children[3:5] = showrooms(home_panel)
    panel = next(c for c in children if c["name"] == home_panel.split("/")[-1])
    shop = next(c for c in panel["children"] if c["name"] == "Shop")
    next(c for c in shop["components"] if c["type"] == "Button")["onClick"] += open_shop_calls(home_panel)
    bike = next(o for o in objects if o.get("prefab") == "menu/Showcase")["position"]
    for o in objects:
        pose = {"BikePos": BIKE_POSE, "ManPos": RIDER_POSE}.get(o.get("name"))
        if pose:
            o["position"] = [round(b + p, 4) for b, p in zip(bike, pose["position"])]
            o["euler"] = list(pose["euler"])
    scene["objects"] = objects[:at] + [shop_object()] + objects[at:]
    return scene


def default_texture(slot_name):
    """The texture a slot's material wears before the home menu has put the saved one on."""
    return texture_path(slot(slot_name), 0)


def outputs(dump=None):
    out = {}
    for s in SLOTS:
        for n, good in enumerate(s["goods"]):
            out[texture_path(s, n)] = shop_art.texture(good["look"])
    return out
