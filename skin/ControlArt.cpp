/*
 * Paints the face's controls as images: round buttons, tune keys, page arrows, the stereo lamp,
 * the clock marks and the list fields. Most come in a look: Normal, Hover, Pressed or Off. A
 * control copies its patch of the face, paints a frame shared by every look, then the look itself.
 * Compose keeps the look's pixels only inside the control's shape, so the pictures of one control
 * differ nowhere else. PaintGlyph draws each icon in vector strokes around a centre point. CapFor
 * and PaintCap give keys their ring, shaded cap and gloss or inset.
 */
#include "ControlArt.h"

#include "ArtKit.h"
#include "SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The tune key's size in pixels.
constexpr QSize TuneSize{31, 24};
// The page arrow's size in pixels.
constexpr QSize ArrowSize{16, 18};

QPainterPath Circle(double size)
{
    QPainterPath path;
    // The 0.4 px inset keeps the antialiased edge inside the size-by-size square.
    path.addEllipse(QRectF(0.4, 0.4, size - 0.8, size - 0.8));
    return path;
}

QPainterPath TuneOutline()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0.4, 0.4, TuneSize.width() - 0.8, TuneSize.height() - 0.8), 7, 7);
    return path;
}

QPainterPath ArrowOutline()
{
    QPainterPath path;
    // Unlike the other two outlines, the arrow's fills its whole rectangle without an inset.
    path.addRoundedRect(QRectF(0, 0, ArrowSize.width(), ArrowSize.height()), 4, 4);
    return path;
}

// Paints 'frame' (identical in every look) and then 'look' on a piece of the
// face; pixels outside the shape keep the frame's result, so the looks agree
// everywhere but inside the control.
QImage Compose(const QImage& face, QPoint at, const QImage& shape, const std::function<void(QPainter&)>& frame,
               const std::function<void(QPainter&)>& look)
{
    // The patch is converted to premultiplied ARGB, the format QPainter paints alpha onto.
    QImage base = face.copy(QRect(at, shape.size())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&base);
        p.setRenderHint(QPainter::Antialiasing);
        frame(p);
    }
    // The look starts from the framed copy, so it paints over the frame rather than the bare face.
    QImage painted = base;
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        look(p);
    }
    return MergeInside(base, painted, shape);
}

void Triangle(QPainter& p, const QPointF& tip, double w, double h, bool left)
{
    // A left triangle has its tip on the left and its body reaching right by w. A right triangle
    // mirrors it.
    const double dir = left ? 1 : -1;
    QPainterPath t;
    t.moveTo(tip);
    t.lineTo(tip + QPointF(dir * w, -h / 2));
    t.lineTo(tip + QPointF(dir * w, h / 2));
    t.closeSubpath();
    // Fills with the pen's colour, so the triangle takes the glyph's ink.
    p.fillPath(t, p.pen().color());
}

void SpeakerCone(QPainter& p, const QPointF& c, const QColor& ink)
{
    QPainterPath cone;
    // The box of the loudspeaker with its flared cone, 12 px tall at the mouth.
    cone.moveTo(c + QPointF(-6, -2));
    cone.lineTo(c + QPointF(-3, -2));
    cone.lineTo(c + QPointF(1, -6));
    cone.lineTo(c + QPointF(1, 6));
    cone.lineTo(c + QPointF(-3, 2));
    cone.lineTo(c + QPointF(-6, 2));
    cone.closeSubpath();
    p.fillPath(cone, ink);
}

} // namespace

void PaintGlyph(QPainter& p, Glyph glyph, const QPointF& c, const QColor& ink)
{
    // The save and restore keep each case's pen, brush and font from reaching the caller.
    p.save();
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Band: {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        // "FM" is centred in a 16 by 12 box around c.
        p.drawText(QRectF(c.x() - 8, c.y() - 6, 16, 12), Qt::AlignCenter, QStringLiteral("FM"));
        break;
    }
    case Glyph::Store: {
        // A bookmark ribbon with a plus: keep this station.
        QPainterPath ribbon;
        ribbon.moveTo(c + QPointF(-4.5, -6));
        ribbon.lineTo(c + QPointF(4.5, -6));
        ribbon.lineTo(c + QPointF(4.5, 6.5));
        ribbon.lineTo(c + QPointF(0, 3));
        ribbon.lineTo(c + QPointF(-4.5, 6.5));
        ribbon.closeSubpath();
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(ribbon);
        p.drawLine(c + QPointF(-2, -1.5), c + QPointF(2, -1.5));
        p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 0.5));
        break;
    }
    case Glyph::EditList:
        // Three rows, 4 px apart, each a dot and a line, like a list.
        for (int i = -1; i <= 1; ++i) {
            p.drawPoint(c + QPointF(-5, i * 4));
            p.drawLine(c + QPointF(-2, i * 4), c + QPointF(5.5, i * 4));
        }
        break;
    case Glyph::Speaker: {
        // A loudspeaker cabinet.
        p.setPen(QPen(ink, 1.3));
        p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 7, 10, 14), 1.5, 1.5);
        p.drawEllipse(c + QPointF(0, 2.5), 2.6, 2.6);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(0, -3.5), 1.1, 1.1);
        break;
    }
    case Glyph::Earphone: {
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree; 0 to 180 degrees is the headband's upper
        // half.
        p.drawArc(QRectF(c.x() - 6, c.y() - 6.5, 12, 12), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 0.5, 3.6, 6.5), 1.3, 1.3);
        p.drawRoundedRect(QRectF(c.x() + 3.4, c.y() - 0.5, 3.6, 6.5), 1.3, 1.3);
        break;
    }
    case Glyph::Muted:
        SpeakerCone(p, c + QPointF(-1.5, 0), ink);
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(2.5, -3), c + QPointF(7, 3));
        p.drawLine(c + QPointF(2.5, 3), c + QPointF(7, -3));
        break;
    case Glyph::Sound:
        SpeakerCone(p, c + QPointF(-2.5, 0), ink);
        p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        // Two arcs from -50 to +50 degrees, on the right of the cone, for sound waves.
        p.drawArc(QRectF(c.x() - 4, c.y() - 4, 8, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(c.x() - 7, c.y() - 7, 14, 14), -50 * 16, 100 * 16);
        break;
    case Glyph::TuneDown:
        // A left-pointing triangle with a bar just beyond its tip.
        Triangle(p, c + QPointF(-3.5, 0), 6.5, 9, true);
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(-4.5, 4.5));
        break;
    case Glyph::ScanDown:
        // Two left-pointing triangles 6 px wide, with tips 6 px apart, so they touch.
        Triangle(p, c + QPointF(-6, 0), 6, 9, true);
        Triangle(p, c + QPointF(0, 0), 6, 9, true);
        break;
    case Glyph::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 8), 1.2, 1.2);
        break;
    case Glyph::ScanUp:
        Triangle(p, c + QPointF(6, 0), 6, 9, false);
        Triangle(p, c + QPointF(0, 0), 6, 9, false);
        break;
    case Glyph::TuneUp:
        Triangle(p, c + QPointF(3.5, 0), 6.5, 9, false);
        p.drawLine(c + QPointF(4.5, -4.5), c + QPointF(4.5, 4.5));
        break;
    case Glyph::Power:
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        // The arc starts at 125 degrees and runs 290 degrees, ending at 55 degrees. This leaves a
        // 70 degree gap at the top, which the stroke drawn next crosses.
        p.drawArc(QRectF(c.x() - 5.5, c.y() - 5, 11, 11), 125 * 16, 290 * 16);
        p.drawLine(c + QPointF(0, -7), c + QPointF(0, -0.5));
        break;
    case Glyph::Minimise:
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3, 0.5), c + QPointF(3, 0.5));
        break;
    case Glyph::Close:
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-2.8, -2.8), c + QPointF(2.8, 2.8));
        p.drawLine(c + QPointF(-2.8, 2.8), c + QPointF(2.8, -2.8));
        break;
    case Glyph::PageUp:
    case Glyph::PageDown: {
        // PageUp gives dir -1, putting the tip 3.5 px above c and the base 2.5 px below. PageDown
        // mirrors it.
        const double dir = glyph == Glyph::PageUp ? -1 : 1;
        QPainterPath t;
        t.moveTo(c + QPointF(0, dir * 3.5));
        t.lineTo(c + QPointF(-4.5, -dir * 2.5));
        t.lineTo(c + QPointF(4.5, -dir * 2.5));
        t.closeSubpath();
        p.fillPath(t, ink);
        break;
    }
    }
    p.restore();
}

namespace {

// A lit icon gets a soft halo, the way a backlit legend glows.
void PaintLitGlyph(QPainter& p, Glyph glyph, const QPointF& c, const QColor& ink, bool halo)
{
    if (halo) {
        // Four copies, shifted 0.8 px each way at alpha 40, go under the full-strength glyph.
        for (const auto& [offset, alpha] : {std::pair{QPointF(0.8, 0), 40}, std::pair{QPointF(-0.8, 0), 40},
                                            std::pair{QPointF(0, 0.8), 40}, std::pair{QPointF(0, -0.8), 40}})
            PaintGlyph(p, glyph, c + offset, WithAlpha(ink, alpha));
    }
    PaintGlyph(p, glyph, c, ink);
}

QColor IconColour(Glyph glyph, Look look)
{
    // Off icons take a single colour, whatever the glyph.
    if (look == Look::Off)
        return Palette::IconOff;
    // Power, Minimise and Close are pale. They turn white when hovered or pressed.
    const bool window = glyph == Glyph::Power || glyph == Glyph::Minimise || glyph == Glyph::Close;
    if (window)
        return look == Look::Normal ? QColor(222, 228, 234) : QColor(255, 255, 255);
    // Muted alone takes the warning colour. Hover lightens either colour to 118%.
    const QColor base = glyph == Glyph::Muted ? Palette::IconWarn : Palette::IconLit;
    return look == Look::Hover ? base.lighter(118) : base;
}

struct CapColours {
    QColor top;
    QColor bottom;
    QColor ringTop;
    QColor ringBottom;
};

CapColours CapFor(Glyph glyph, Look look)
{
    const bool close = glyph == Glyph::Close;
    // Pressed flips the light ends of the hover gradients, dark over light, so the cap looks sunk.
    // Close has red colours of its own.
    switch (look) {
    case Look::Hover:
        if (close)
            return {QColor(226, 84, 70), QColor(140, 36, 28), QColor(255, 190, 180), QColor(120, 30, 24)};
        return {QColor(104, 112, 124), QColor(54, 58, 66), QColor(190, 246, 255), QColor(36, 150, 190)};
    case Look::Pressed:
        if (close)
            return {QColor(110, 28, 22), QColor(186, 60, 48), QColor(120, 30, 24), QColor(255, 170, 160)};
        return {QColor(26, 28, 33), QColor(66, 71, 80), QColor(30, 120, 160), QColor(150, 236, 255)};
    case Look::Normal:
    case Look::Off:
        break;
    }
    // Normal and Off share the palette's cap.
    return {Palette::CapTop, Palette::CapBottom, QColor(214, 218, 224), QColor(86, 90, 98)};
}

void PaintCap(QPainter& p, const QPainterPath& ring, const QPainterPath& cap, const QRectF& bounds,
              const CapColours& colours, bool pressed)
{
    // Both gradients span the whole control, not the path's own bounds, so the ring and the cap
    // shade on one scale.
    QLinearGradient ringShade(0, bounds.top(), 0, bounds.bottom());
    ringShade.setColorAt(0, colours.ringTop);
    ringShade.setColorAt(1, colours.ringBottom);
    p.fillPath(ring, ringShade);
    QLinearGradient capShade(0, bounds.top(), 0, bounds.bottom());
    capShade.setColorAt(0, colours.top);
    capShade.setColorAt(1, colours.bottom);
    p.fillPath(cap, capShade);
    p.save();
    // The clip confines the inset shadow or the gloss to the cap.
    p.setClipPath(cap);
    if (pressed) {
        // A dark band fading out over the top 5 px.
        QLinearGradient inset(0, bounds.top(), 0, bounds.top() + 5);
        inset.setColorAt(0, QColor(0, 0, 0, 120));
        inset.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(bounds, inset);
    } else {
        // Gloss on the upper half of the cap.
        QLinearGradient gloss(0, bounds.top(), 0, bounds.center().y());
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 8));
        // Fills only the top half of the bounds.
        p.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), bounds.height() / 2), gloss);
    }
    p.restore();
}

} // namespace

QImage RoundButtonShape(int size)
{
    return ShapeFromCoverage(Coverage(Circle(size), size, size));
}

QImage RoundButton(const QImage& face, QPoint at, int size, Glyph glyph, Look look)
{
    const double s = size;
    const QRectF bounds(0, 0, s, s);
    const QPointF c(s / 2, s / 2);
    auto frame = [&](QPainter& p) {
        // Soft drop shadow and a dark rim that every look shares.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        // The shadow sits 0.8 px lower and is slightly flatter than the rim drawn over it.
        p.drawEllipse(c + QPointF(0, 0.8), s / 2 - 0.4, s / 2 - 0.8);
        p.setBrush(Palette::Outline);
        p.drawEllipse(c, s / 2 - 0.9, s / 2 - 0.9);
    };
    auto paint = [&](QPainter& p) {
        QPainterPath ring;
        ring.addEllipse(c, s / 2 - 1.8, s / 2 - 1.8);
        QPainterPath cap;
        // Buttons of 24 px and up leave a 3.6 px ring, smaller ones 2.8. A 30 px button has a cap
        // radius of 11.4 inside a ring of 13.2.
        const double capRadius = s / 2 - (size >= 24 ? 3.6 : 2.8);
        cap.addEllipse(c, capRadius, capRadius);
        PaintCap(p, ring, cap, bounds, CapFor(glyph, look), look == Look::Pressed);
        // A pressed icon drops 0.8 px with its cap.
        const QPointF iconAt = look == Look::Pressed ? c + QPointF(0, 0.8) : c;
        // Every look but Off gets the halo.
        PaintLitGlyph(p, glyph, iconAt, IconColour(glyph, look), look != Look::Off);
    };
    return Compose(face, at, RoundButtonShape(size), frame, paint);
}

QImage TuneKeyShape()
{
    return ShapeFromCoverage(Coverage(TuneOutline(), TuneSize.width(), TuneSize.height()));
}

QImage TuneKey(const QImage& face, QPoint at, Glyph glyph, Look look)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(TuneSize));
    auto frame = [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::Outline);
        // The dark outline, inset half a pixel with corners of 6.6 px.
        p.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 6.6, 6.6);
    };
    auto paint = [&](QPainter& p) {
        QPainterPath ring;
        ring.addRoundedRect(bounds.adjusted(1.4, 1.4, -1.4, -1.4), 5.8, 5.8);
        QPainterPath cap;
        // The bottom inset of 3.2 against 2.6 elsewhere shows a little more ring below the cap.
        cap.addRoundedRect(bounds.adjusted(2.6, 2.6, -2.6, -3.2), 4.6, 4.6);
        PaintCap(p, ring, cap, bounds, CapFor(glyph, look), look == Look::Pressed);
        // The icon sits 0.5 px above centre, or 0.3 px below when pressed: a drop of 0.8 px.
        const QPointF c = bounds.center() + QPointF(0, look == Look::Pressed ? 0.3 : -0.5);
        PaintLitGlyph(p, glyph, c, IconColour(glyph, look), look != Look::Off);
    };
    return Compose(face, at, TuneKeyShape(), frame, paint);
}

QImage PageArrowShape()
{
    return ShapeFromCoverage(Coverage(ArrowOutline(), ArrowSize.width(), ArrowSize.height()));
}

QImage PageArrow(const QImage& face, QPoint at, Glyph glyph, Look look)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(ArrowSize));
    auto frame = [&](QPainter& p) {
        // A thin ink outline at alpha 170, the same in every look.
        p.setPen(QPen(WithAlpha(Palette::Ink, 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    };
    auto paint = [&](QPainter& p) {
        const QRectF inner = bounds.adjusted(1, 1, -1, -1);
        QColor fill = Palette::LcdLit;
        QColor ink = Palette::Ink;
        // Hover shades the fill. Pressed swaps fill and ink.
        if (look == Look::Hover) {
            fill = Palette::RowHover;
        } else if (look == Look::Pressed) {
            fill = Palette::Ink;
            ink = Palette::LcdLit;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(inner, 2.5, 2.5);
        // Arrows get no halo, and pressed ones drop half a pixel.
        PaintGlyph(p, glyph, bounds.center() + QPointF(0, look == Look::Pressed ? 0.5 : 0), ink);
    };
    return Compose(face, at, PageArrowShape(), frame, paint);
}

QImage StereoLamp(const QImage& face, QPoint at, bool lit)
{
    // Paints straight onto a 24 by 16 patch of the face, with no shape, so the whole patch is
    // replaced.
    QImage lamp = face.copy(QRect(at, QSize(24, 16))).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lamp);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(8, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 22, 26));
    p.drawEllipse(c, 4.2, 4.2);
    if (lit) {
        // The highlight is off centre, up and to the left, like light on a dome.
        QRadialGradient led(c - QPointF(0.8, 0.8), 4);
        led.setColorAt(0, QColor(235, 255, 250));
        led.setColorAt(0.5, QColor(80, 240, 200));
        led.setColorAt(1, QColor(20, 140, 120));
        p.setBrush(led);
    } else {
        QRadialGradient led(c - QPointF(0.8, 0.8), 4);
        led.setColorAt(0, QColor(110, 120, 118));
        led.setColorAt(1, QColor(38, 44, 44));
        p.setBrush(led);
    }
    p.drawEllipse(c, 3.2, 3.2);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(58, 62, 70));
    // The "ST" label sits right of the lamp.
    p.drawText(QPointF(14, 13.5), QStringLiteral("ST"));
    p.end();
    // Converting to RGB32 drops the alpha, so the picture is opaque like the face it came from.
    return lamp.convertToFormat(QImage::Format_RGB32);
}

QImage ClockMarkPicture(const QImage& face, QPoint at, ClockMark mark)
{
    QImage picture = face.copy(QRect(at, ClockMarkSize)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 150, 128);
    p.setPen(QPen(QColor(30, 34, 40), 1.0));
    p.setBrush(ink);
    // Sleep gets a moon, Record a red dot, and any other mark the bell.
    if (mark == ClockMark::Sleep) {
        // A crescent moon.
        QPainterPath moon;
        moon.addEllipse(QRectF(1.5, 1.5, 10, 10));
        QPainterPath bite;
        bite.addEllipse(QRectF(5, -0.5, 9, 9));
        // The crescent is the moon's circle minus a circle shifted up and right.
        p.drawPath(moon.subtracted(bite));
    } else if (mark == ClockMark::Record) {
        // A tape recorder's red recording lamp.
        p.setBrush(QColor(214, 40, 40));
        p.drawEllipse(QRectF(2, 2, 9, 9));
    } else {
        // A bell with its clapper.
        QPainterPath bell;
        bell.moveTo(6.5, 1.5);
        bell.cubicTo(10.5, 1.5, 10, 6, 11.5, 9.5);
        bell.lineTo(1.5, 9.5);
        bell.cubicTo(3, 6, 2.5, 1.5, 6.5, 1.5);
        p.drawPath(bell);
        // The clapper hangs below the rim at 9.5.
        p.drawEllipse(QPointF(6.5, 11), 1.6, 1.6);
    }
    p.end();
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage ListNumberField()
{
    // A 16 by 13 canvas, given Palette::LcdLit, the LCD colour the list fields also use.
    QImage field = NewCanvas(16, 13, Palette::LcdLit);
    QPainter p(&field);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::IndexTag);
    // The tag colour fills the canvas as a rounded box.
    p.drawRoundedRect(QRectF(0, 0, 16, 13), 3, 3);
    p.end();
    return field.convertToFormat(QImage::Format_RGB32);
}

QImage ListFrequencyField(Look look)
{
    QImage field = NewCanvas(44, 13, Palette::LcdLit);
    QPainter p(&field);
    p.setRenderHint(QPainter::Antialiasing);
    // Normal shows only a faint dotted underline. Every other look, Off included, gets a framed
    // box, its outline stronger when pressed.
    if (look == Look::Normal) {
        p.setPen(QPen(WithAlpha(Palette::Ink, 45), 1, Qt::DotLine));
        p.drawLine(QPointF(1, 12.5), QPointF(43, 12.5));
    } else {
        p.setPen(QPen(WithAlpha(Palette::Ink, look == Look::Pressed ? 230 : 150), 1));
        p.setBrush(look == Look::Pressed ? Palette::RowPressed : Palette::RowHover);
        p.drawRoundedRect(QRectF(0.5, 0.5, 43, 12), 3, 3);
    }
    p.end();
    return field.convertToFormat(QImage::Format_RGB32);
}
