"""The home menu's outside-service panels: the row of service buttons on the home panel (rewarded
video, more games, share, the maker's page, the promotion panel), the more-games list, the home
promotion panel, the rewarded video's waiting indicator and the thank-you screen shown while the app
quits. The home scene also holds a copy of the promotion reader: the list's buttons call it, and it
keeps the template each list entry is cloned from."""
from menu_ui import GOLD, INK, WHITE, button, call, fill, image, label, rect, shadowed
from objects import obj

READER = "PromoReader"
DIM = [0.02, 0.03, 0.06, 0.8]
# The more-games list is one of the menu's overlay panels, which the back key closes with the others.
OVERLAY = "HomeCanvas/Panels"
MORE_GAMES = OVERLAY + "/MoreGamesPanel"
ENTRY = (200, 200)
ENTRY_STEP = (230, -230)
COLUMNS = 4


def menu_call(op, arg=None):
    return call("HomeCanvas", "UIManager", op, arg)


def reader_call(op, arg=None):
    return call(READER, "ReadJson", op, arg)


def service_bar():
    """Small buttons at the right of the home panel in two columns of three, between the main button
    row's top (about 185 from the bottom) and the gift (about 245 from the top), so that neither a 4:3
    screen's narrower row nor a wide phone's shorter screen brings them onto another button."""
    entries = [("Video", "VIDEO", [menu_call("Video")]),
               ("MoreGames", "GAMES", [menu_call("SetTrue", OVERLAY), menu_call("SetTrue", MORE_GAMES),
                                       menu_call("SetFalse", OVERLAY + "/SettingsPanel"),
                                       menu_call("SetFalse", OVERLAY + "/AchievementsPanel"), reader_call("moreapp")]),
               ("Share", "SHARE", [menu_call("Share")]),
               ("MoreApps", "MORE", [menu_call("MoreApp")]),
               ("Promo", "AD", [menu_call("ShowAd")])]
    width, height, gap, rows = 118, 44, 8, 3
    buttons = [button(name, rect((1, 0), pivot=(1, 0), pos=(-32 - (n // rows) * (width + gap),
                                                           200 + (rows - 1 - n % rows) * (height + gap)),
                             size=(width, height)), caption, on_click=calls, color=(0.16, 0.42, 0.78, 1), size=20)
               for n, (name, caption, calls) in enumerate(entries)]
    return obj("ServiceBar", [fill()], children=buttons, layer="UI")


def close_button(calls):
    return button("Close", rect((1, 1), pivot=(1, 1), pos=(-28, -22), size=(72, 72)), "\u2715", on_click=calls,
                  color=(0.85, 0.25, 0.2, 1), size=34, sprite="ui/Disc.png")


def more_games_panel():
    # Child 0 of the container is the status label; the list's entries follow it.
    status = label("Status", "LOADING", rect((0.5, 0.5), size=(600, 120)), 36, WHITE, 4, True)
    content = obj("MoregameCoun", [rect((0.5, 0.5), pos=(0, -30), size=(COLUMNS * ENTRY_STEP[0], 480))],
                  children=[status], layer="UI")
    header = label("Header", "MORE GAMES", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -26), size=(0, 64)), 44,
                   WHITE, 4, True)
    # The first three promoted apps pay the install reward when installed from here.
    featured = obj("Featured", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(3 * 300, 70))], layer="UI",
                   children=[button("Install%d" % k, rect((0, 0), pivot=(0, 0), pos=(k * 300 + 10, 0), size=(280, 70)),
                                    "INSTALL #%d  +1000" % (k + 1), on_click=[reader_call("openMoreGame", k)],
                                    color=(0.2, 0.6, 0.3, 1), size=24) for k in range(3)])
    return image("MoreGamesPanel", fill(), None, [0.03, 0.05, 0.1, 0.92], active=False, children=[
        header, content, featured, close_button([menu_call("SetFalse", OVERLAY)])])


def promotion_panel():
    banner = image("Banner", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(820, 300)), None, WHITE, extra=[
        {"type": "Button", "onClick": [menu_call("DownloadButton")], "pressedColor": [0.85, 0.85, 0.85, 1]}])
    icon = image("Icon", rect((0, 0), pivot=(0, 0), pos=(40, 36), size=(140, 140)), None, WHITE, raycast=False)
    download = button("Download", rect((1, 0), pivot=(1, 0), pos=(-40, 52), size=(300, 96)), "DOWNLOAD",
                      on_click=[menu_call("adDownloadButton")], size=36)
    box = image("Box", rect(size=(900, 540)), "ui/Panel.png", WHITE, children=[
        banner, icon, download,
        close_button([menu_call("SetFalse", "HomeCanvas/ApPanel"), menu_call("adCloseButton")])])
    return image("ApPanel", fill(), None, DIM, active=False, children=[box])


def loader():
    return image("Loader", fill(), None, DIM, active=False, children=[
        label("Wait", "PLEASE WAIT", rect((0.5, 0.5), size=(700, 80)), 40, GOLD, 4, True,
              extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Blink"}])])


def thank_you_panel():
    return image("ThankYouPanel", fill(), None, [0.03, 0.05, 0.1, 1], active=False, children=[
        shadowed("Title", "THANK YOU FOR PLAYING", rect((0, 0.5), (1, 0.5), pos=(0, 40), size=(0, 110)), 72),
        label("Line", "See you on the next course", rect((0, 0.5), (1, 0.5), pos=(0, -50), size=(0, 50)), 30, GOLD,
              4, True)])


def reader():
    """The home scene's copy of the promotion reader, with the list entry's template."""
    entry = obj("MoreAppButton", [
        rect((0, 1), pivot=(0, 1), pos=(20, -10), size=ENTRY),
        {"type": "Image", "sprite": "ui/Button.png", "color": [0.12, 0.16, 0.26, 1]},
        {"type": "Button", "onClick": [], "pressedColor": [0.8, 0.8, 0.8, 1]}], children=[
        image("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(140, 140)), None, WHITE, raycast=False),
        label("Name", "", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 6), size=(-12, 40)), 22, WHITE, 4, True),
    ], layer="UI")
    templates = obj("Templates", [fill()], children=[entry], layer="UI", active=False)
    return obj(READER, [{"type": "ReadJson", "MoreAppButton": READER + "/Templates/MoreAppButton",
                         "listColumns": COLUMNS, "listStep": list(ENTRY_STEP)}], children=[templates])


def add(ui, objects):
    """Put the service panels into the home canvas and the menu's fields, and the reader into the scene."""
    panel = next(c for c in ui["children"] if c["name"] == "HomePanel")
    panel["children"].append(service_bar())
    # Under the loading screen, which stays over everything.
    last = next(n for n, c in enumerate(ui["children"]) if c["name"] == "LoadingScreen")
    ui["children"][last:last] = [promotion_panel(), loader(), thank_you_panel()]
    overlay = next(c for c in ui["children"] if c["name"] == "Panels")
    overlay["children"].append(more_games_panel())
    # The overlay's other panels put the list away as they open.
    for name in ("Settings", "Achievements"):
        opener = next(c for c in panel["children"] if c["name"] == name)
        next(c for c in opener["components"] if c["type"] == "Button")["onClick"].insert(
            0, menu_call("SetFalse", MORE_GAMES))
    # The rate-us panel's stars rate the game: child k of its row is star k.
    rate = next(c for c in ui["children"] if c["name"] == "RateUsPanel")
    row = next(c for c in rate["children"] if c["name"] == "Stars")
    for k, star in enumerate(row["children"][1:6], start=1):
        next(c for c in star["components"] if c["type"] == "Button")["onClick"].append(menu_call("Rateas", k))
    manager = next(c for c in ui["components"] if c["type"] == "UIManager")
    manager.update({"MoregameCoun": MORE_GAMES + "/MoregameCoun", "ApPanel": "HomeCanvas/ApPanel",
                    "iconTex": "HomeCanvas/ApPanel/Box/Icon", "imageLandscape": "HomeCanvas/ApPanel/Box/Banner",
                    "Loader": "HomeCanvas/Loader", "thankyouPanel": "HomeCanvas/ThankYouPanel"})
    objects.insert(objects.index(ui), reader())
