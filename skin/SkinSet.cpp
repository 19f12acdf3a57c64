/*
 * Draws every picture of the skin into a SkinSet keyed by path, checks that set against the skin
 * table, and writes it to disk. DrawSkin paints a lit face and a dark face and stamps blank fields
 * onto the lit one. It then cuts each control's looks from the faces while they still hold no
 * control, and stamps the first-shown looks back on to make main_on.jpg and main_off.jpg. Digits
 * are drawn first because the lit face reuses them, and icons last because they are made from the
 * finished playing face. CompareWithTable and WriteSkin only read the finished set.
 */
#include "SkinSet.h"

#include "ArtKit.h"
#include "ControlArt.h"
#include "DialogArt.h"
#include "DigitArt.h"
#include "FaceArt.h"
#include "IconArt.h"
#include "Preview.h"
#include "SkinPalette.h"
#include "SkinTable.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <set>

namespace {

// Picks the painter and size for a control: the three round families differ only in the diameter
// passed to RoundButton (30, 16 or 26), while the other two have painters of their own.
enum class Family { Round30, Window16, Power26, Tune, PageArrow };

// One control of the face: the base of its file names, its top left corner on the face, how it is
// painted and the glyph it carries.
struct Control {
    const char* base; // file base name under MainBtn
    QPoint at;
    Family family;
    Glyph glyph;
};

// Top left of the first large digit cell; cells follow every 14 pixels, the large digit width, so
// the six cells cover 84 pixels from x 145, the frequency readout place of the skin table.
constexpr QPoint ReadoutAt{145, 117};
constexpr int ReadoutCells = 6;

// Paints one look of a control from the given face at the control's place; a value outside the
// five families yields an empty image.
QImage ControlLook(const QImage& face, const Control& c, Look look)
{
    switch (c.family) {
    case Family::Round30: return RoundButton(face, c.at, 30, c.glyph, look);
    case Family::Window16: return RoundButton(face, c.at, 16, c.glyph, look);
    case Family::Power26: return RoundButton(face, c.at, 26, c.glyph, look);
    case Family::Tune: return TuneKey(face, c.at, c.glyph, look);
    case Family::PageArrow: return PageArrow(face, c.at, c.glyph, look);
    }
    return {};
}

// The painter ends when the function returns, so the face can be painted or copied again right
// afterwards.
void Stamp(QImage& face, QPoint at, const QImage& picture)
{
    QPainter p(&face);
    p.drawImage(at, picture);
}

// Copies the picture pixel by pixel, skipping each pixel whose colour, alpha ignored, equals the
// key colour, so the face shows through there; DrawSkin uses it for the keyed clock colon.
void StampKeyed(QImage& face, QPoint at, const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if ((pixel & 0xFFFFFF) != (Palette::Key.rgb() & 0xFFFFFF))
                face.setPixel(at.x() + x, at.y() + y, pixel);
        }
    }
}

// Hit shape of the volume knob: a circle of radius 16.3 centred in a 33 by 33 square, so its edge
// stays 0.2 pixel inside each border.
QImage Circle33()
{
    QPainterPath circle;
    circle.addEllipse(QPointF(16.5, 16.5), 16.3, 16.3);
    return ShapeFromCoverage(Coverage(circle, 33, 33));
}

// Puts a shape onto a face-sized picture filled with the key colour, with the shape's corner at
// the given point; the band button's mask is stored this way, already in place, where the other
// masks are button-sized.
QImage FaceSizedShape(const QImage& shape, QPoint at)
{
    QImage full(FaceWidth, FaceHeight, QImage::Format_RGB32);
    full.fill(Palette::Key);
    QPainter p(&full);
    p.drawImage(at, shape);
    return full;
}

// Twenty-seven files: ten large and ten small digits, then the dots, the four blanks and the clock
// colon; DrawSkin runs this first because the lit face stamps n.bmp and the colon.
void DrawNumbers(SkinSet& set)
{
    for (int d = 0; d <= 9; ++d) {
        set.files["Number/" + std::to_string(d) + ".bmp"] = LargeDigit(d);
        set.files["Number/s_" + std::to_string(d) + ".bmp"] = SmallDigit(d);
    }
    set.files["Number/dot.bmp"] = LargeDot();
    set.files["Number/n.bmp"] = LargeBlank();
    set.files["Number/n2.bmp"] = LargePlainBlank();
    set.files["Number/s_dot.bmp"] = SmallDot();
    set.files["Number/s_n.bmp"] = SmallClearBlank();
    set.files["Number/s_n2.bmp"] = SmallPlainBlank();
    set.files["Number/clock_symbol.bmp"] = ClockColon();
}

// The store and channel entry dialogs share the store panel, so both sets of input wells are taken
// from it; the editor panel supplies the selection bar and the page arrows.
void DrawDialogs(SkinSet& set)
{
    const QImage store = StorePanel();
    const QImage edit = EditPanel();
    set.files["Extend/panel_bg.bmp"] = store;
    set.files["Extend/panel_edit.bmp"] = edit;
    set.files["Extend/field_store.bmp"] = StoreFields(store);
    set.files["Extend/field_editchannel.bmp"] = EntryFields(store);
    set.files["Extend/bu_mask.bmp"] = DialogButtonShape();
    // Each of the six text buttons gets normal, hover and pressed looks; only Edit and Delete also
    // get the not-available look after the loop.
    const std::pair<const char*, QString> buttons[] = {
        {"ok", QStringLiteral("OK")},     {"cancel", QStringLiteral("Cancel")}, {"add", QStringLiteral("Add")},
        {"edit", QStringLiteral("Edit")}, {"del", QStringLiteral("Delete")},    {"save", QStringLiteral("Save")},
    };
    for (const auto& [name, text] : buttons) {
        const std::string base = std::string("Extend/bu_") + name;
        set.files[base + ".bmp"] = DialogButton(text, Look::Normal);
        set.files[base + "_o.bmp"] = DialogButton(text, Look::Hover);
        set.files[base + "_d.bmp"] = DialogButton(text, Look::Pressed);
    }
    set.files["Extend/bu_edit_n.bmp"] = DialogButton(QStringLiteral("Edit"), Look::Off);
    set.files["Extend/bu_del_n.bmp"] = DialogButton(QStringLiteral("Delete"), Look::Off);
    set.files["Extend/bar_mask.bmp"] = SelectionBarShape();
    set.files["Extend/bar_seleted.bmp"] = SelectionBar(edit);
    const std::tuple<const char*, QPoint, Glyph> arrows[] = {
        {"dn", QPoint(256, 245), Glyph::PageDown},
        {"up", QPoint(225, 245), Glyph::PageUp},
    };
    // Both editor arrows use one shape; their corners, (256, 245) and (225, 245), match the editor
    // places of the skin table.
    for (const auto& [name, at, glyph] : arrows) {
        const std::string base = std::string("Extend/bu_") + name;
        set.files[base + "_mask.bmp"] = EditorArrowShape();
        set.files[base + "_n.bmp"] = EditorArrow(edit, at, glyph, Look::Normal);
        set.files[base + "_o.bmp"] = EditorArrow(edit, at, glyph, Look::Hover);
        set.files[base + "_d.bmp"] = EditorArrow(edit, at, glyph, Look::Pressed);
    }
}

} // namespace

// The order of steps matters: each later step reads files or faces written by an earlier one.
SkinSet DrawSkin()
{
    SkinSet set;
    DrawNumbers(set);

    // True paints the lit display and false the dark one; both faces stay free of controls until
    // every look has been cut.
    QImage lit = PaintFaceBase(true);
    QImage off = PaintFaceBase(false);

    // Fields of the lit display as the program leaves them blank.
    for (int cell = 0; cell < ReadoutCells; ++cell)
        Stamp(lit, ReadoutAt + QPoint(14 * cell, 0), set.files["Number/n.bmp"]);
    // Two columns of six list rows, 15 pixels apart from y 73: numbers at x 270 and 336,
    // frequencies 17 pixels right at 287 and 353; row k = 5 of the right column lands at (353,
    // 148).
    const QImage number = ListNumberField();
    const QImage frequency = ListFrequencyField(Look::Normal);
    for (int k = 0; k < 6; ++k) {
        for (int column : {0, 66}) {
            Stamp(lit, QPoint(270 + column, 73 + 15 * k), number);
            Stamp(lit, QPoint(287 + column, 73 + 15 * k), frequency);
        }
    }
    // The colons are keyed so the panel behind them shows; x 268 and 288 lie inside the clock
    // place, which starts at 254.
    StampKeyed(lit, QPoint(268, 223), set.files["Number/clock_symbol.bmp"]);
    StampKeyed(lit, QPoint(288, 223), set.files["Number/clock_symbol.bmp"]);
    set.files["MainBtn/index.bmp"] = number;
    set.files["MainBtn/channel.bmp"] = frequency;
    set.files["MainBtn/channel_o.bmp"] = ListFrequencyField(Look::Hover);
    set.files["MainBtn/channel_d.bmp"] = ListFrequencyField(Look::Pressed);
    // The blank station name field is cut from the lit face after the fields are stamped but
    // before any control is.
    set.files["MainBtn/name_mask.bmp"] = lit.copy(127, 101, 141, 15).convertToFormat(QImage::Format_RGB32);

    const Control controls[] = {
        {"bu_power", {449, 137}, Family::Power26, Glyph::Power},
        {"bu_scale", {462, 114}, Family::Window16, Glyph::Minimise},
        {"bu_close", {470, 95}, Family::Window16, Glyph::Close},
        {"bu_1", {109, 269}, Family::Round30, Glyph::Band},
        {"bu_2", {156, 263}, Family::Round30, Glyph::Store},
        {"bu_3", {190, 255}, Family::Round30, Glyph::EditList},
        {"bu_4", {225, 249}, Family::Round30, Glyph::Speaker},
        {"bu_4a", {225, 249}, Family::Round30, Glyph::Earphone},
        {"bu_5", {258, 242}, Family::Round30, Glyph::Muted},
        {"bu_5a", {258, 242}, Family::Round30, Glyph::Sound},
        {"bu_tuneL", {67, 221}, Family::Tune, Glyph::TuneDown},
        {"bu_scanL", {101, 221}, Family::Tune, Glyph::ScanDown},
        {"bu_stop", {135, 221}, Family::Tune, Glyph::Stop},
        {"bu_scanR", {168, 221}, Family::Tune, Glyph::ScanUp},
        {"bu_tuneR", {201, 221}, Family::Tune, Glyph::TuneUp},
        {"bu_dn", {399, 146}, Family::PageArrow, Glyph::PageDown},
        {"bu_up", {399, 68}, Family::PageArrow, Glyph::PageUp},
    };
    std::map<std::string, QImage> litLooks;
    std::map<std::string, QImage> offLooks;
    // Normal, hover and pressed looks are cut from the lit face while it still holds no control.
    // Off looks come from the dark face, except for the window buttons, which reuse the normal lit
    // look, and the page arrows, which get none.
    for (const Control& c : controls) {
        const std::string path = std::string("MainBtn/") + c.base;
        set.files[path + ".bmp"] = ControlLook(lit, c, Look::Normal);
        set.files[path + "_o.bmp"] = ControlLook(lit, c, Look::Hover);
        set.files[path + "_d.bmp"] = ControlLook(lit, c, Look::Pressed);
        // The window buttons look the same whether the radio plays or not.
        const bool window = c.family == Family::Window16 || c.family == Family::Power26;
        if (c.family != Family::PageArrow)
            offLooks[c.base] = window ? set.files[path + ".bmp"] : ControlLook(off, c, Look::Off);
    }
    // Of the off looks only the two mute looks become files; the others are only stamped onto the
    // dark face.
    set.files["MainBtn/bu_5_off.bmp"] = offLooks["bu_5"];
    set.files["MainBtn/bu_5a_off.bmp"] = offLooks["bu_5a"];
    set.files["MainBtn/bu_6.bmp"] = StereoLamp(lit, QPoint(293, 234), true);
    set.files["MainBtn/bu_6_mono.bmp"] = StereoLamp(lit, QPoint(293, 234), false);
    // The lit face itself shows the meter full, as a tuner that tells no
    // signal leaves it.
    for (int bars = 0; bars <= 5; ++bars)
        set.files["MainBtn/signal_" + std::to_string(bars) + ".bmp"] =
            PaintFaceBase(true, bars).copy(FaceGeometry::SignalMeter).convertToFormat(QImage::Format_RGB32);
    // The dark face gets the lamp painted as mono.
    const QImage lampOff = StereoLamp(off, QPoint(293, 234), false);
    // The panel under the marks is the same on both faces, so one picture
    // of each serves both.
    const struct {
        const char* base;
        QPoint at;
        ClockMark mark;
    } clockMarks[] = {{"sleep", {320, 221}, ClockMark::Sleep},
                      {"alarm", {336, 221}, ClockMark::Alarm},
                      {"record", {352, 221}, ClockMark::Record}};
    // Each mark gets a picture drawn on the lit face and a _none picture, the bare panel cut from
    // the lit face at the mark's size.
    for (const auto& [base, at, mark] : clockMarks) {
        set.files[std::string("MainBtn/") + base + ".bmp"] = ClockMarkPicture(lit, at, mark);
        set.files[std::string("MainBtn/") + base + "_none.bmp"] =
            lit.copy(QRect(at, ClockMarkSize)).convertToFormat(QImage::Format_RGB32);
    }

    // The window button masks are button-sized; bu_1_m alone is face-sized, with its shape at
    // (109, 269), as the table lists it.
    set.files["MainBtn/bu_power_m.bmp"] = RoundButtonShape(26);
    set.files["MainBtn/bu_scale_m.bmp"] = RoundButtonShape(16);
    set.files["MainBtn/bu_close_m.bmp"] = RoundButtonShape(16);
    set.files["MainBtn/bu_1_m.bmp"] = FaceSizedShape(RoundButtonShape(30), QPoint(109, 269));
    for (const char* name : {"bu_2_m", "bu_3_m", "bu_4_m", "bu_5_m"})
        set.files[std::string("MainBtn/") + name + ".bmp"] = RoundButtonShape(30);
    set.files["MainBtn/bu_tune_mask.bmp"] = TuneKeyShape();
    set.files["MainBtn/vol_mask.bmp"] = Circle33();
    set.files["MainBtn/bu_dn_mask.bmp"] = PageArrowShape();
    set.files["MainBtn/bu_up_mask.bmp"] = PageArrowShape();

    // Faces as they first appear: earphone output, sound on.
    for (const Control& c : controls) {
        const std::string base = c.base;
        // bu_4 and bu_5 share places with bu_4a and bu_5a; skipping them leaves the earphone and
        // sound-on looks on both faces.
        if (base == "bu_4" || base == "bu_5")
            continue;
        Stamp(lit, c.at, set.files["MainBtn/" + base + ".bmp"]);
        // Page arrows have no off look, so the dark face shows no arrows.
        if (offLooks.count(base) != 0)
            Stamp(off, c.at, offLooks[base]);
    }
    Stamp(lit, QPoint(293, 234), set.files["MainBtn/bu_6.bmp"]);
    Stamp(off, QPoint(293, 234), lampOff);
    // JPEG keeps no alpha, so both faces are stored as 32-bit RGB.
    set.files["main_on.jpg"] = lit.convertToFormat(QImage::Format_RGB32);
    set.files["main_off.jpg"] = off.convertToFormat(QImage::Format_RGB32);
    set.files["mask.bmp"] = ShapeFromCoverage(Coverage(FaceOutline(), FaceWidth, FaceHeight));

    DrawDialogs(set);

    // Icons come last because PlayingFace reads files of the set; each icon's size is the width of
    // its table entry.
    const QImage playing = PlayingFace(set);
    for (const SkinFile& file : SkinFiles()) {
        if (file.kind == SkinKind::Icon)
            set.files[std::string(file.path)] = ProgramIcon(playing, file.width);
    }
    return set;
}

// Two passes: first table entries that were not drawn or differ in size, then drawn paths the
// table lacks. A 26 by 24 bu_power.bmp would give one line naming both its size and the table's 26
// x 26.
QString CompareWithTable(const SkinSet& set)
{
    QString problems;
    std::set<std::string> listed;
    for (const SkinFile& file : SkinFiles()) {
        listed.insert(std::string(file.path));
        const auto found = set.files.find(std::string(file.path));
        if (found == set.files.end()) {
            problems += QStringLiteral("not drawn: %1\n").arg(QString::fromStdString(std::string(file.path)));
            continue;
        }
        if (found->second.width() != file.width || found->second.height() != file.height) {
            problems += QStringLiteral("%1 is %2 x %3, the table says %4 x %5\n")
                            .arg(QString::fromStdString(found->first))
                            .arg(found->second.width())
                            .arg(found->second.height())
                            .arg(file.width)
                            .arg(file.height);
        }
    }
    for (const auto& [path, image] : set.files) {
        if (listed.count(path) == 0)
            problems += QStringLiteral("drawn but not in the table: %1\n").arg(QString::fromStdString(path));
    }
    return problems;
}

// Stops at the first folder or file it cannot write, and files written before that stay on disk.
QString WriteSkin(const SkinSet& set, const QString& resDir)
{
    // The folder is emptied first so no file of an older skin survives; only
    // a folder named RES is ever emptied.
    if (QFileInfo(resDir).fileName() != QStringLiteral("RES"))
        return QStringLiteral("the skin folder must be named RES: %1").arg(resDir);
    QDir res(resDir);
    if (res.exists() && !res.removeRecursively())
        return QStringLiteral("cannot clear %1").arg(resDir);
    // Paths may name subfolders such as MainBtn or Number, so each file's folder is created before
    // the file is saved.
    for (const auto& [path, image] : set.files) {
        const QString target = res.filePath(QString::fromStdString(path));
        if (!QDir().mkpath(QFileInfo(target).path()))
            return QStringLiteral("cannot create the folder of %1").arg(target);
        bool written = false;
        // The format follows the extension: JPEG at quality 98, PNG as is, and anything else
        // passed through ToBitmap and saved as BMP.
        if (target.endsWith(QStringLiteral(".jpg")))
            written = image.save(target, "JPG", 98);
        else if (target.endsWith(QStringLiteral(".png")))
            written = image.save(target, "PNG");
        else
            written = ToBitmap(image).save(target, "BMP");
        if (!written)
            return QStringLiteral("cannot write %1").arg(target);
    }
    return {};
}
