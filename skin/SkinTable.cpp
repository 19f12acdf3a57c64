/*
 * Holds the skin's fixed description as three constant tables. One lists every file with its size,
 * kind, shape file and description, one the places on the face where controls and fields sit, and
 * one the places of elements in the three dialogs. CompareWithTable checks a drawn set against the
 * file table, and DrawSkin takes each icon's size from it; the paths, sizes and places agree with
 * those DrawSkin draws. The accessors hand out spans over the tables, FindSkinFile searches the
 * file table in order, and PanelOf names the background a dialog is drawn on.
 */
#include "SkinTable.h"

#include <array>

namespace {

using K = SkinKind;

// Sizes shared by several files.
constexpr int RoundW = 30;   // lower buttons bu_1 .. bu_5
// Width of each tune, scan and stop key; with TuneH it sizes the fifteen key looks, their shared
// mask and their five face places.
constexpr int TuneW = 31;    // five tune/scan/stop keys
// Height of the tune keys, which all sit at y 221 on the face.
constexpr int TuneH = 24;
// Width of one large digit cell; DrawSkin spaces the six readout cells by this same 14, and the
// readout place is 6 * BigW = 84 wide.
constexpr int BigW = 14;     // large digit cell
// Height of a large digit cell and of the frequency readout place.
constexpr int BigH = 24;
// Width of a small digit; the clock colon is narrower, at 6.
constexpr int SmallW = 7;    // small digit cell
// Height of the small digits, of the clock colon and of the clock place.
constexpr int SmallH = 11;
// Width of every dialog text button and of their shared mask, bu_mask.bmp.
constexpr int DlgW = 44;     // dialog buttons
// Height of the dialog text buttons and their mask.
constexpr int DlgH = 22;

// Each entry gives, in order, the path below RES, width, height, kind, the shape file bounding its
// hit area (empty for shapes and for pictures with none) and a description. Looks of one control
// share a shape: bu_4a uses bu_4_m, bu_5a and both _off looks use bu_5_m, and the five tune keys
// use bu_tune_mask. Only bu_1_m is face-sized, matching FaceSizedShape in DrawSkin.
// CompareWithTable reports any drawn path not listed here and any listed one of another size.
constexpr std::array Files = {
    // The window and its two faces.
    SkinFile{"mask.bmp", FaceWidth, FaceHeight, K::Shape, "", "main window shape"},
    SkinFile{"main_on.jpg", FaceWidth, FaceHeight, K::Face, "", "face, radio on: lit display"},
    SkinFile{"main_off.jpg", FaceWidth, FaceHeight, K::Face, "", "face, radio off: dark display"},

    // Window buttons at the top right.
    SkinFile{"MainBtn/bu_power.bmp", 26, 26, K::Opaque, "MainBtn/bu_power_m.bmp", "power, normal"},
    SkinFile{"MainBtn/bu_power_o.bmp", 26, 26, K::Opaque, "MainBtn/bu_power_m.bmp", "power, hover"},
    SkinFile{"MainBtn/bu_power_d.bmp", 26, 26, K::Opaque, "MainBtn/bu_power_m.bmp", "power, pressed"},
    SkinFile{"MainBtn/bu_power_m.bmp", 26, 26, K::Shape, "", "power, hit area at (449, 137)"},
    SkinFile{"MainBtn/bu_scale.bmp", 16, 16, K::Opaque, "MainBtn/bu_scale_m.bmp", "minimise, normal"},
    SkinFile{"MainBtn/bu_scale_o.bmp", 16, 16, K::Opaque, "MainBtn/bu_scale_m.bmp", "minimise, hover"},
    SkinFile{"MainBtn/bu_scale_d.bmp", 16, 16, K::Opaque, "MainBtn/bu_scale_m.bmp", "minimise, pressed"},
    SkinFile{"MainBtn/bu_scale_m.bmp", 16, 16, K::Shape, "", "minimise, hit area at (462, 114)"},
    SkinFile{"MainBtn/bu_close.bmp", 16, 16, K::Opaque, "MainBtn/bu_close_m.bmp", "exit, normal"},
    SkinFile{"MainBtn/bu_close_o.bmp", 16, 16, K::Opaque, "MainBtn/bu_close_m.bmp", "exit, hover"},
    SkinFile{"MainBtn/bu_close_d.bmp", 16, 16, K::Opaque, "MainBtn/bu_close_m.bmp", "exit, pressed"},
    SkinFile{"MainBtn/bu_close_m.bmp", 16, 16, K::Shape, "", "exit, hit area at (470, 95)"},

    // The arc of lower buttons.
    SkinFile{"MainBtn/bu_1.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_1_m.bmp", "band button, normal"},
    SkinFile{"MainBtn/bu_1_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_1_m.bmp", "band button, hover"},
    SkinFile{"MainBtn/bu_1_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_1_m.bmp", "band button, pressed"},
    SkinFile{"MainBtn/bu_1_m.bmp", FaceWidth, FaceHeight, K::Shape, "",
             "band button, hit area already at (109, 269)"},
    SkinFile{"MainBtn/bu_2.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_2_m.bmp", "store, normal"},
    SkinFile{"MainBtn/bu_2_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_2_m.bmp", "store, hover"},
    SkinFile{"MainBtn/bu_2_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_2_m.bmp", "store, pressed"},
    SkinFile{"MainBtn/bu_2_m.bmp", RoundW, RoundW, K::Shape, "", "store, hit area at (156, 263)"},
    SkinFile{"MainBtn/bu_3.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_3_m.bmp", "edit list, normal"},
    SkinFile{"MainBtn/bu_3_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_3_m.bmp", "edit list, hover"},
    SkinFile{"MainBtn/bu_3_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_3_m.bmp", "edit list, pressed"},
    SkinFile{"MainBtn/bu_3_m.bmp", RoundW, RoundW, K::Shape, "", "edit list, hit area at (190, 255)"},
    SkinFile{"MainBtn/bu_4.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp", "output: speaker, normal"},
    SkinFile{"MainBtn/bu_4_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp", "output: speaker, hover"},
    SkinFile{"MainBtn/bu_4_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp", "output: speaker, pressed"},
    SkinFile{"MainBtn/bu_4a.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp", "output: earphone, normal"},
    SkinFile{"MainBtn/bu_4a_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp", "output: earphone, hover"},
    SkinFile{"MainBtn/bu_4a_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_4_m.bmp",
             "output: earphone, pressed"},
    SkinFile{"MainBtn/bu_4_m.bmp", RoundW, RoundW, K::Shape, "", "output switch, hit area at (225, 249)"},
    SkinFile{"MainBtn/bu_5.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "muted, normal"},
    SkinFile{"MainBtn/bu_5_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "muted, hover"},
    SkinFile{"MainBtn/bu_5_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "muted, pressed"},
    SkinFile{"MainBtn/bu_5_off.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "muted, radio off"},
    SkinFile{"MainBtn/bu_5a.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "sound on, normal"},
    SkinFile{"MainBtn/bu_5a_o.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "sound on, hover"},
    SkinFile{"MainBtn/bu_5a_d.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "sound on, pressed"},
    SkinFile{"MainBtn/bu_5a_off.bmp", RoundW, RoundW, K::Opaque, "MainBtn/bu_5_m.bmp", "sound on, radio off"},
    SkinFile{"MainBtn/bu_5_m.bmp", RoundW, RoundW, K::Shape, "", "mute, hit area at (258, 242)"},
    SkinFile{"MainBtn/bu_6.bmp", 24, 16, K::Opaque, "", "stereo lamp at (293, 234), lit"},
    SkinFile{"MainBtn/bu_6_mono.bmp", 24, 16, K::Opaque, "", "stereo lamp at (293, 234), dark: mono"},

    // Right of the clock: the sleep timer's mark at (320, 221), the alarm's
    // at (336, 221) and the recording lamp at (352, 221), on either face.
    SkinFile{"MainBtn/sleep.bmp", 13, 13, K::Opaque, "", "sleep timer running"},
    SkinFile{"MainBtn/sleep_none.bmp", 13, 13, K::Opaque, "", "no sleep timer: the bare panel"},
    SkinFile{"MainBtn/alarm.bmp", 13, 13, K::Opaque, "", "alarm set"},
    SkinFile{"MainBtn/alarm_none.bmp", 13, 13, K::Opaque, "", "no alarm: the bare panel"},
    SkinFile{"MainBtn/record.bmp", 13, 13, K::Opaque, "", "recording"},
    SkinFile{"MainBtn/record_none.bmp", 13, 13, K::Opaque, "", "no recording: the bare panel"},

    // The signal meter at (64, 120): none, then 1 to 5 bars.
    SkinFile{"MainBtn/signal_0.bmp", 34, 20, K::Opaque, "", "signal meter, no signal"},
    SkinFile{"MainBtn/signal_1.bmp", 34, 20, K::Opaque, "", "signal meter, 1 bar"},
    SkinFile{"MainBtn/signal_2.bmp", 34, 20, K::Opaque, "", "signal meter, 2 bars"},
    SkinFile{"MainBtn/signal_3.bmp", 34, 20, K::Opaque, "", "signal meter, 3 bars"},
    SkinFile{"MainBtn/signal_4.bmp", 34, 20, K::Opaque, "", "signal meter, 4 bars"},
    SkinFile{"MainBtn/signal_5.bmp", 34, 20, K::Opaque, "", "signal meter, 5 bars"},

    // Tune, scan and stop keys share one shape.
    SkinFile{"MainBtn/bu_tune_mask.bmp", TuneW, TuneH, K::Shape, "", "hit area of the five tune keys"},
    SkinFile{"MainBtn/bu_tuneL.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune down, normal"},
    SkinFile{"MainBtn/bu_tuneL_o.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune down, hover"},
    SkinFile{"MainBtn/bu_tuneL_d.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune down, pressed"},
    SkinFile{"MainBtn/bu_scanL.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan down, normal"},
    SkinFile{"MainBtn/bu_scanL_o.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan down, hover"},
    SkinFile{"MainBtn/bu_scanL_d.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan down, pressed"},
    SkinFile{"MainBtn/bu_stop.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "stop scan, normal"},
    SkinFile{"MainBtn/bu_stop_o.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "stop scan, hover"},
    SkinFile{"MainBtn/bu_stop_d.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "stop scan, pressed"},
    SkinFile{"MainBtn/bu_scanR.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan up, normal"},
    SkinFile{"MainBtn/bu_scanR_o.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan up, hover"},
    SkinFile{"MainBtn/bu_scanR_d.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "scan up, pressed"},
    SkinFile{"MainBtn/bu_tuneR.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune up, normal"},
    SkinFile{"MainBtn/bu_tuneR_o.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune up, hover"},
    SkinFile{"MainBtn/bu_tuneR_d.bmp", TuneW, TuneH, K::Opaque, "MainBtn/bu_tune_mask.bmp", "tune up, pressed"},

    SkinFile{"MainBtn/vol_mask.bmp", 33, 33, K::Shape, "", "volume knob, hit area at (354, 247)"},

    // Channel list on the display.
    SkinFile{"MainBtn/bu_dn.bmp", 16, 18, K::Opaque, "MainBtn/bu_dn_mask.bmp", "list next page, normal"},
    SkinFile{"MainBtn/bu_dn_o.bmp", 16, 18, K::Opaque, "MainBtn/bu_dn_mask.bmp", "list next page, hover"},
    SkinFile{"MainBtn/bu_dn_d.bmp", 16, 18, K::Opaque, "MainBtn/bu_dn_mask.bmp", "list next page, pressed"},
    SkinFile{"MainBtn/bu_dn_mask.bmp", 16, 18, K::Shape, "", "list next page, hit area at (399, 146)"},
    SkinFile{"MainBtn/bu_up.bmp", 16, 18, K::Opaque, "MainBtn/bu_up_mask.bmp", "list previous page, normal"},
    SkinFile{"MainBtn/bu_up_o.bmp", 16, 18, K::Opaque, "MainBtn/bu_up_mask.bmp", "list previous page, hover"},
    SkinFile{"MainBtn/bu_up_d.bmp", 16, 18, K::Opaque, "MainBtn/bu_up_mask.bmp", "list previous page, pressed"},
    SkinFile{"MainBtn/bu_up_mask.bmp", 16, 18, K::Shape, "", "list previous page, hit area at (399, 68)"},
    SkinFile{"MainBtn/channel.bmp", 44, 13, K::Opaque, "", "list row frequency field, blank"},
    SkinFile{"MainBtn/channel_o.bmp", 44, 13, K::Opaque, "", "list row frequency field, hover"},
    SkinFile{"MainBtn/channel_d.bmp", 44, 13, K::Opaque, "", "list row frequency field, pressed"},
    SkinFile{"MainBtn/index.bmp", 16, 13, K::Opaque, "", "list row channel number field, blank"},
    SkinFile{"MainBtn/name_mask.bmp", 141, 15, K::Opaque, "", "station name field, blank, at (127, 101)"},

    // Digits: large for the readout, small for the list, clock and scale.
    SkinFile{"Number/0.bmp", BigW, BigH, K::Keyed, "", "large 0"},
    SkinFile{"Number/1.bmp", BigW, BigH, K::Keyed, "", "large 1"},
    SkinFile{"Number/2.bmp", BigW, BigH, K::Keyed, "", "large 2"},
    SkinFile{"Number/3.bmp", BigW, BigH, K::Keyed, "", "large 3"},
    SkinFile{"Number/4.bmp", BigW, BigH, K::Keyed, "", "large 4"},
    SkinFile{"Number/5.bmp", BigW, BigH, K::Keyed, "", "large 5"},
    SkinFile{"Number/6.bmp", BigW, BigH, K::Keyed, "", "large 6"},
    SkinFile{"Number/7.bmp", BigW, BigH, K::Keyed, "", "large 7"},
    SkinFile{"Number/8.bmp", BigW, BigH, K::Keyed, "", "large 8"},
    SkinFile{"Number/9.bmp", BigW, BigH, K::Keyed, "", "large 9"},
    SkinFile{"Number/dot.bmp", BigW, BigH, K::Keyed, "", "large decimal point"},
    SkinFile{"Number/n.bmp", BigW, BigH, K::Keyed, "", "large blank on the lit display"},
    SkinFile{"Number/n2.bmp", BigW, BigH, K::Keyed, "", "large blank on the clock and scale background"},
    SkinFile{"Number/s_0.bmp", SmallW, SmallH, K::Keyed, "", "small 0"},
    SkinFile{"Number/s_1.bmp", SmallW, SmallH, K::Keyed, "", "small 1"},
    SkinFile{"Number/s_2.bmp", SmallW, SmallH, K::Keyed, "", "small 2"},
    SkinFile{"Number/s_3.bmp", SmallW, SmallH, K::Keyed, "", "small 3"},
    SkinFile{"Number/s_4.bmp", SmallW, SmallH, K::Keyed, "", "small 4"},
    SkinFile{"Number/s_5.bmp", SmallW, SmallH, K::Keyed, "", "small 5"},
    SkinFile{"Number/s_6.bmp", SmallW, SmallH, K::Keyed, "", "small 6"},
    SkinFile{"Number/s_7.bmp", SmallW, SmallH, K::Keyed, "", "small 7"},
    SkinFile{"Number/s_8.bmp", SmallW, SmallH, K::Keyed, "", "small 8"},
    SkinFile{"Number/s_9.bmp", SmallW, SmallH, K::Keyed, "", "small 9"},
    SkinFile{"Number/s_dot.bmp", SmallW, SmallH, K::Keyed, "", "small decimal point"},
    SkinFile{"Number/s_n.bmp", SmallW, SmallH, K::Keyed, "", "small blank on the list fields"},
    SkinFile{"Number/s_n2.bmp", SmallW, SmallH, K::Keyed, "", "small blank on the clock and scale background"},
    SkinFile{"Number/clock_symbol.bmp", 6, SmallH, K::Keyed, "", "clock colon"},

    // Dialogs.
    SkinFile{"Extend/panel_bg.bmp", 381, 258, K::Panel, "", "store and channel entry dialog background"},
    SkinFile{"Extend/panel_edit.bmp", 347, 297, K::Panel, "", "station list editor background"},
    SkinFile{"Extend/field_store.bmp", 141, 87, K::Opaque, "", "store dialog input wells at (105, 60)"},
    SkinFile{"Extend/field_editchannel.bmp", 166, 60, K::Opaque, "",
             "channel entry dialog input wells at (75, 72)"},
    SkinFile{"Extend/bu_mask.bmp", DlgW, DlgH, K::Shape, "", "hit area of every dialog text button"},
    SkinFile{"Extend/bu_ok.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "OK, normal"},
    SkinFile{"Extend/bu_ok_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "OK, hover"},
    SkinFile{"Extend/bu_ok_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "OK, pressed"},
    SkinFile{"Extend/bu_cancel.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Cancel, normal"},
    SkinFile{"Extend/bu_cancel_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Cancel, hover"},
    SkinFile{"Extend/bu_cancel_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Cancel, pressed"},
    SkinFile{"Extend/bu_add.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Add, normal"},
    SkinFile{"Extend/bu_add_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Add, hover"},
    SkinFile{"Extend/bu_add_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Add, pressed"},
    SkinFile{"Extend/bu_edit.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Edit, normal"},
    SkinFile{"Extend/bu_edit_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Edit, hover"},
    SkinFile{"Extend/bu_edit_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Edit, pressed"},
    SkinFile{"Extend/bu_edit_n.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Edit, not available"},
    SkinFile{"Extend/bu_del.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Delete, normal"},
    SkinFile{"Extend/bu_del_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Delete, hover"},
    SkinFile{"Extend/bu_del_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Delete, pressed"},
    SkinFile{"Extend/bu_del_n.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Delete, not available"},
    SkinFile{"Extend/bu_save.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Save, normal"},
    SkinFile{"Extend/bu_save_o.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Save, hover"},
    SkinFile{"Extend/bu_save_d.bmp", DlgW, DlgH, K::Keyed, "Extend/bu_mask.bmp", "Save, pressed"},
    SkinFile{"Extend/bar_mask.bmp", 248, 17, K::Shape, "", "hit area of one editor row"},
    SkinFile{"Extend/bar_seleted.bmp", 248, 17, K::Opaque, "Extend/bar_mask.bmp", "selected editor row"},
    SkinFile{"Extend/bu_dn_mask.bmp", 28, 18, K::Shape, "", "editor next page, hit area at (256, 245)"},
    SkinFile{"Extend/bu_dn_n.bmp", 28, 18, K::Opaque, "Extend/bu_dn_mask.bmp", "editor next page, normal"},
    SkinFile{"Extend/bu_dn_o.bmp", 28, 18, K::Opaque, "Extend/bu_dn_mask.bmp", "editor next page, hover"},
    SkinFile{"Extend/bu_dn_d.bmp", 28, 18, K::Opaque, "Extend/bu_dn_mask.bmp", "editor next page, pressed"},
    SkinFile{"Extend/bu_up_mask.bmp", 28, 18, K::Shape, "", "editor previous page, hit area at (225, 245)"},
    SkinFile{"Extend/bu_up_n.bmp", 28, 18, K::Opaque, "Extend/bu_up_mask.bmp", "editor previous page, normal"},
    SkinFile{"Extend/bu_up_o.bmp", 28, 18, K::Opaque, "Extend/bu_up_mask.bmp", "editor previous page, hover"},
    SkinFile{"Extend/bu_up_d.bmp", 28, 18, K::Opaque, "Extend/bu_up_mask.bmp", "editor previous page, pressed"},

    // The program's icon in the sizes desktops look for.
    SkinFile{"Icon/solvane_16.png", 16, 16, K::Icon, "", "program icon, 16 x 16"},
    SkinFile{"Icon/solvane_22.png", 22, 22, K::Icon, "", "program icon, 22 x 22"},
    SkinFile{"Icon/solvane_24.png", 24, 24, K::Icon, "", "program icon, 24 x 24"},
    SkinFile{"Icon/solvane_32.png", 32, 32, K::Icon, "", "program icon, 32 x 32"},
    SkinFile{"Icon/solvane_48.png", 48, 48, K::Icon, "", "program icon, 48 x 48"},
    SkinFile{"Icon/solvane_64.png", 64, 64, K::Icon, "", "program icon, 64 x 64"},
    SkinFile{"Icon/solvane_128.png", 128, 128, K::Icon, "", "program icon, 128 x 128"},
    SkinFile{"Icon/solvane_256.png", 256, 256, K::Icon, "", "program icon, 256 x 256"},
};

// Builds one place of the channel list: row k of a column sits at y 73 + 15 k, is 13 high and has
// no shape file. A control row shows channel.bmp, the frequency field, and any other row shows
// index.bmp, the number field. Row("list row 8", 353, 1, 44, true) gives a 44 by 13 place at (353,
// 88) showing channel.bmp.
constexpr FacePlace Row(std::string_view name, int x, int k, int width, bool control)
{
    // The 13 height matches both channel.bmp and index.bmp, and 73 + 15 k is the spacing DrawSkin
    // stamps the blank fields at; numbers at x 270 and 336, 16 wide, end one pixel before their
    // frequency fields at 287 and 353.
    return FacePlace{name, x, 73 + 15 * k, width, 13, control, "",
                     control ? "MainBtn/channel.bmp" : "MainBtn/index.bmp"};
}

// Each place gives, in order, a name, x, y, width, height, whether it is a control, its shape file
// and the picture seen there; empty strings mean none. The output switch and mute name bu_4a and
// bu_5a, the looks DrawSkin leaves on the faces. The signal meter names signal_5, since the lit
// face shows it full, and the three marks name their bare _none panels. The volume knob has a
// shape but no picture, and volume up and down, 8 by 8, have neither. The clock, 54 wide from x
// 254, holds the colons stamped at 268 and 288.
constexpr std::array Places = {
    FacePlace{"power", 449, 137, 26, 26, true, "MainBtn/bu_power_m.bmp", "MainBtn/bu_power.bmp"},
    FacePlace{"minimise", 462, 114, 16, 16, true, "MainBtn/bu_scale_m.bmp", "MainBtn/bu_scale.bmp"},
    FacePlace{"exit", 470, 95, 16, 16, true, "MainBtn/bu_close_m.bmp", "MainBtn/bu_close.bmp"},
    FacePlace{"band button", 109, 269, RoundW, RoundW, true, "MainBtn/bu_1_m.bmp", "MainBtn/bu_1.bmp"},
    FacePlace{"store", 156, 263, RoundW, RoundW, true, "MainBtn/bu_2_m.bmp", "MainBtn/bu_2.bmp"},
    FacePlace{"edit list", 190, 255, RoundW, RoundW, true, "MainBtn/bu_3_m.bmp", "MainBtn/bu_3.bmp"},
    FacePlace{"output switch", 225, 249, RoundW, RoundW, true, "MainBtn/bu_4_m.bmp", "MainBtn/bu_4a.bmp"},
    FacePlace{"mute", 258, 242, RoundW, RoundW, true, "MainBtn/bu_5_m.bmp", "MainBtn/bu_5a.bmp"},
    FacePlace{"stereo lamp", 293, 234, 24, 16, true, "", "MainBtn/bu_6.bmp"},
    FacePlace{"tune down", 67, 221, TuneW, TuneH, true, "MainBtn/bu_tune_mask.bmp", "MainBtn/bu_tuneL.bmp"},
    FacePlace{"scan down", 101, 221, TuneW, TuneH, true, "MainBtn/bu_tune_mask.bmp", "MainBtn/bu_scanL.bmp"},
    FacePlace{"stop scan", 135, 221, TuneW, TuneH, true, "MainBtn/bu_tune_mask.bmp", "MainBtn/bu_stop.bmp"},
    FacePlace{"scan up", 168, 221, TuneW, TuneH, true, "MainBtn/bu_tune_mask.bmp", "MainBtn/bu_scanR.bmp"},
    FacePlace{"tune up", 201, 221, TuneW, TuneH, true, "MainBtn/bu_tune_mask.bmp", "MainBtn/bu_tuneR.bmp"},
    FacePlace{"volume knob", 354, 247, 33, 33, true, "MainBtn/vol_mask.bmp", ""},
    FacePlace{"volume up", 393, 258, 8, 8, true, "", ""},
    FacePlace{"volume down", 351, 278, 8, 8, true, "", ""},
    FacePlace{"list next page", 399, 146, 16, 18, true, "MainBtn/bu_dn_mask.bmp", "MainBtn/bu_dn.bmp"},
    FacePlace{"list previous page", 399, 68, 16, 18, true, "MainBtn/bu_up_mask.bmp", "MainBtn/bu_up.bmp"},
    Row("list row 1", 287, 0, 44, true), Row("list row 2", 287, 1, 44, true),
    Row("list row 3", 287, 2, 44, true), Row("list row 4", 287, 3, 44, true),
    Row("list row 5", 287, 4, 44, true), Row("list row 6", 287, 5, 44, true),
    Row("list row 7", 353, 0, 44, true), Row("list row 8", 353, 1, 44, true),
    Row("list row 9", 353, 2, 44, true), Row("list row 10", 353, 3, 44, true),
    Row("list row 11", 353, 4, 44, true), Row("list row 12", 353, 5, 44, true),
    Row("list number 1", 270, 0, 16, false), Row("list number 2", 270, 1, 16, false),
    Row("list number 3", 270, 2, 16, false), Row("list number 4", 270, 3, 16, false),
    Row("list number 5", 270, 4, 16, false), Row("list number 6", 270, 5, 16, false),
    Row("list number 7", 336, 0, 16, false), Row("list number 8", 336, 1, 16, false),
    Row("list number 9", 336, 2, 16, false), Row("list number 10", 336, 3, 16, false),
    Row("list number 11", 336, 4, 16, false), Row("list number 12", 336, 5, 16, false),
    FacePlace{"station name", 127, 101, 141, 15, false, "", "MainBtn/name_mask.bmp"},
    FacePlace{"frequency readout", 145, 117, 6 * BigW, BigH, false, "", ""},
    FacePlace{"signal meter", 64, 120, 34, 20, false, "", "MainBtn/signal_5.bmp"},
    FacePlace{"clock", 254, 223, 54, SmallH, false, "", ""},
    FacePlace{"sleep timer mark", 320, 221, 13, 13, false, "", "MainBtn/sleep_none.bmp"},
    FacePlace{"alarm mark", 336, 221, 13, 13, false, "", "MainBtn/alarm_none.bmp"},
    FacePlace{"recording lamp", 352, 221, 13, 13, false, "", "MainBtn/record_none.bmp"},
    // The pointer's travel over every band (top 164, left 69 to 274) and the
    // scale labels below the line (from x 68 to 303).
    FacePlace{"frequency scale", 68, 164, 236, 34, false, "", ""},
};

// Place of the selected-row bar for editor row 1 to 10: x 41 and y 18 row + 43, so rows lie 18
// apart; Bar(1) sits at y 61 and Bar(10) at y 223, and the 17-high bar leaves one pixel between
// rows.
constexpr DialogPlace Bar(int row)
{
    // DrawSkin cuts the bar picture from the editor panel, so only editor places use it.
    return DialogPlace{"editor", "row", 41, 18 * row + 43, "Extend/bar_seleted.bmp"};
}

// Each entry gives the dialog, the element, its corner on that dialog's panel and the picture
// shown there. The store and channel entry dialogs place OK and Cancel alike, at (257, 75) and
// (257, 103), and both draw on panel_bg, so only their input wells differ. Buttons name their
// normal look and the editor's page arrows their _n look, at the same corners DrawDialogs paints
// the arrows from.
constexpr std::array Dialogs = {
    DialogPlace{"store", "input wells", 105, 60, "Extend/field_store.bmp"},
    DialogPlace{"store", "OK", 257, 75, "Extend/bu_ok.bmp"},
    DialogPlace{"store", "Cancel", 257, 103, "Extend/bu_cancel.bmp"},
    DialogPlace{"entry", "input wells", 75, 72, "Extend/field_editchannel.bmp"},
    DialogPlace{"entry", "OK", 257, 75, "Extend/bu_ok.bmp"},
    DialogPlace{"entry", "Cancel", 257, 103, "Extend/bu_cancel.bmp"},
    DialogPlace{"editor", "Add", 294, 80, "Extend/bu_add.bmp"},
    DialogPlace{"editor", "Edit", 295, 109, "Extend/bu_edit.bmp"},
    DialogPlace{"editor", "Delete", 295, 137, "Extend/bu_del.bmp"},
    DialogPlace{"editor", "Save", 295, 164, "Extend/bu_save.bmp"},
    DialogPlace{"editor", "Cancel", 295, 192, "Extend/bu_cancel.bmp"},
    DialogPlace{"editor", "next page", 256, 245, "Extend/bu_dn_n.bmp"},
    DialogPlace{"editor", "previous page", 225, 245, "Extend/bu_up_n.bmp"},
    Bar(1), Bar(2), Bar(3), Bar(4), Bar(5), Bar(6), Bar(7), Bar(8), Bar(9), Bar(10),
};

} // namespace

// The span views the constant table itself, which lives for the whole program, so it stays valid
// after the call; DrawSkin and CompareWithTable walk it in table order.
std::span<const SkinFile> SkinFiles()
{
    return Files;
}

// Linear search for an exact, case-sensitive path; returns a pointer into the table, valid for the
// program's life, to the first entry with that path.
const SkinFile* FindSkinFile(std::string_view path)
{
    for (const SkinFile& file : Files) {
        // string_view equality compares whole paths, so a prefix such as "MainBtn/bu_1" does not
        // match "MainBtn/bu_1.bmp".
        if (file.path == path)
            return &file;
    }
    // No entry has the path; callers must check for nullptr before reading the entry.
    return nullptr;
}

// Face places in table order: window buttons first, list rows before list numbers, and the
// frequency scale last.
std::span<const FacePlace> FacePlaces()
{
    return Places;
}

// Dialog places are grouped by dialog: store, then entry, then editor, with its ten bar rows last.
std::span<const DialogPlace> DialogPlaces()
{
    return Dialogs;
}

// Only "editor" maps to panel_edit.bmp; every other name, including store, entry and any unknown
// name, maps to panel_bg.bmp, the panel DrawDialogs also cuts both sets of input wells from.
std::string_view PanelOf(std::string_view dialog)
{
    return dialog == "editor" ? "Extend/panel_edit.bmp" : "Extend/panel_bg.bmp";
}
