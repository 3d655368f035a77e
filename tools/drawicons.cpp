// Draws the six toolbar icons of src/images as 32x32 RGBA PNG files, each
// with a 64x64 "@2x" picture beside it that the toolkit takes on screens of
// twice the density, and the application icon of src/icons in the sizes of
// the freedesktop icon theme.
//
//   drawicons OUTPUT_FOLDER                toolbar icons, name.png and name@2x.png
//   drawicons --application OUTPUT_FOLDER  <size>x<size>/apps/quillmere.png and
//                                          <size>x<size>@2/apps/quillmere.png
//
// Every picture is drawn from paths with antialiasing on a fully transparent
// background, so the committed files can be reproduced from this source alone.
// The application icon's scalable version, src/icons/hicolor/scalable/apps/
// quillmere.svg, is written by hand from the same shapes.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

const QColor outline(60, 66, 78);
const QColor paleBlue(198, 222, 246);
const QColor blue(46, 104, 184);

QPen outlinePen(qreal width = 1.0)
{
    return QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with its top-right corner folded over.
void drawSheet(QPainter &p, const QRectF &r, const QColor &shade)
{
    const qreal fold = r.width() * 0.32;
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();

    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(1.0, shade);
    p.setPen(outlinePen());
    p.setBrush(fill);
    p.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(shade.darker(115));
    p.drawPath(corner);
}

void drawNew(QPainter &p)
{
    drawSheet(p, QRectF(7.5, 3.5, 18, 25), paleBlue);
}

void drawOpen(QPainter &p)
{
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(2.5, 8.5);
    back.lineTo(10.5, 8.5);
    back.lineTo(13, 11);
    back.lineTo(25.5, 11);
    back.lineTo(25.5, 26.5);
    back.lineTo(2.5, 26.5);
    back.closeSubpath();
    p.setPen(outlinePen());
    p.setBrush(paleBlue.darker(112));
    p.drawPath(back);

    // White sheets standing in it.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(120, 130, 145), 1.0));
    p.drawRect(QRectF(6.5, 5.5, 15, 16));
    p.drawRect(QRectF(9.5, 7.5, 15, 15));

    // The front flap, tilted open.
    QPainterPath front;
    front.moveTo(2.5, 26.5);
    front.lineTo(7, 15.5);
    front.lineTo(30.5, 15.5);
    front.lineTo(25.5, 26.5);
    front.closeSubpath();
    QLinearGradient fill(QPointF(0, 15), QPointF(0, 27));
    fill.setColorAt(0.0, paleBlue.lighter(108));
    fill.setColorAt(1.0, paleBlue.darker(105));
    p.setPen(outlinePen());
    p.setBrush(fill);
    p.drawPath(front);
}

void drawSave(QPainter &p)
{
    // Body with rounded corners and one cut corner.
    QPainterPath body;
    body.moveTo(6.5, 4.5);
    body.lineTo(24.5, 4.5);
    body.lineTo(27.5, 7.5);
    body.lineTo(27.5, 25.5);
    body.quadTo(27.5, 27.5, 25.5, 27.5);
    body.lineTo(6.5, 27.5);
    body.quadTo(4.5, 27.5, 4.5, 25.5);
    body.lineTo(4.5, 6.5);
    body.quadTo(4.5, 4.5, 6.5, 4.5);
    QLinearGradient fill(QPointF(4, 4), QPointF(28, 28));
    fill.setColorAt(0.0, blue.lighter(130));
    fill.setColorAt(1.0, blue.darker(115));
    p.setPen(QPen(blue.darker(170), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(body);

    // Label with grey lines at the top.
    p.setPen(QPen(QColor(150, 155, 165), 1.0));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(8.5, 5.5, 15, 10), 1, 1);
    p.setPen(QPen(QColor(160, 165, 172), 1.0));
    for (qreal y : {8.5, 11.0, 13.5})
        p.drawLine(QPointF(10.5, y), QPointF(21.5, y));

    // Metal shutter with its window at the bottom.
    QLinearGradient metal(QPointF(0, 19), QPointF(0, 27));
    metal.setColorAt(0.0, QColor(228, 230, 234));
    metal.setColorAt(1.0, QColor(160, 165, 172));
    p.setPen(QPen(QColor(90, 95, 105), 1.0));
    p.setBrush(metal);
    p.drawRect(QRectF(9.5, 19.5, 13, 8));
    p.setBrush(blue.darker(150));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(17, 21, 3, 5));
}

void drawCut(QPainter &p)
{
    const QColor teal(18, 142, 140);
    QLinearGradient steel(QPointF(8, 0), QPointF(24, 0));
    steel.setColorAt(0.0, QColor(238, 240, 244));
    steel.setColorAt(0.5, QColor(170, 176, 186));
    steel.setColorAt(1.0, QColor(230, 232, 236));

    // Two blades crossing at the pivot, opened into a V.
    QPainterPath left;
    left.moveTo(8.5, 2.5);
    left.quadTo(11, 2.5, 19, 19);
    left.lineTo(16.5, 20.5);
    left.quadTo(10, 10, 8.5, 2.5);
    QPainterPath right;
    right.moveTo(23.5, 2.5);
    right.quadTo(22, 10, 15.5, 20.5);
    right.lineTo(13, 19);
    right.quadTo(21, 2.5, 23.5, 2.5);
    p.setPen(QPen(QColor(95, 100, 110), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(steel);
    p.drawPath(left);
    p.drawPath(right);

    // Handles: two teal rings below the pivot.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(teal.darker(140), 4.2));
    p.drawEllipse(QRectF(6, 20, 8, 8));
    p.drawEllipse(QRectF(18, 20, 8, 8));
    p.setPen(QPen(teal, 2.6));
    p.drawEllipse(QRectF(6, 20, 8, 8));
    p.drawEllipse(QRectF(18, 20, 8, 8));

    // The pivot screw.
    p.setPen(QPen(QColor(70, 75, 85), 0.8));
    p.setBrush(QColor(200, 204, 210));
    p.drawEllipse(QPointF(16, 17), 1.6, 1.6);
}

void drawCopy(QPainter &p)
{
    drawSheet(p, QRectF(3.5, 2.5, 16, 21), QColor(150, 190, 236));
    drawSheet(p, QRectF(12.5, 8.5, 16, 21), paleBlue);
}

void drawPaste(QPainter &p)
{
    // The brown clipboard with its metal clip.
    const QColor brown(150, 98, 52);
    QLinearGradient wood(QPointF(3, 4), QPointF(23, 28));
    wood.setColorAt(0.0, brown.lighter(125));
    wood.setColorAt(1.0, brown.darker(115));
    p.setPen(QPen(brown.darker(170), 1.0));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(3.5, 4.5, 19, 24), 2, 2);
    p.setPen(QPen(QColor(80, 85, 95), 1.0));
    p.setBrush(QColor(205, 208, 214));
    p.drawRoundedRect(QRectF(8.5, 2.5, 9, 5), 1.5, 1.5);

    // The sheet in front of it.
    drawSheet(p, QRectF(14.5, 13.5, 14, 17), paleBlue);

    // A blue arrow curving from the clipboard onto the sheet.
    QPainterPath arrow;
    arrow.moveTo(8, 12);
    arrow.cubicTo(8, 20, 12, 23, 18.5, 22.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue.darker(120), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arrow);
    QPainterPath head;
    head.moveTo(22, 22.2);
    head.lineTo(17, 18.4);
    head.lineTo(17.6, 26.2);
    head.closeSubpath();
    p.setPen(QPen(blue.darker(120), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPath(head);
}

// The application icon, on a 256-unit square: a sheet with lines of text
// and a blue quill whose nib rests on it. Keep it in step with the SVG.
void drawApplication(QPainter &p)
{
    QLinearGradient fill(QPointF(48, 24), QPointF(208, 232));
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(1.0, paleBlue);
    p.setPen(outlinePen(8));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(44, 20, 160, 216), 14, 14);

    p.setPen(QPen(QColor(154, 167, 184), 10, Qt::SolidLine, Qt::RoundCap));
    for (int y : {72, 108, 144, 180})
        p.drawLine(QPointF(76, y), QPointF(y < 180 ? 172 : 132, y));

    QPainterPath feather;
    feather.moveTo(236, 12);
    feather.cubicTo(168, 28, 118, 100, 112, 196);
    feather.cubicTo(150, 150, 204, 96, 236, 12);
    feather.closeSubpath();
    p.setPen(QPen(blue.darker(140), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPath(feather);
    p.setPen(QPen(outline, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(112, 196), QPointF(100, 226));
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "drawicons: cannot write %s\n", qPrintable(path));
    return false;
}

int drawApplicationIcons(const QDir &folder)
{
    // Each size also at twice its pixels, in the theme's "@2" folder, for
    // desktops that scale by two.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        for (int scale : {1, 2}) {
            const int pixels = size * scale;
            QImage image(pixels, pixels, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(pixels / 256.0, pixels / 256.0);
            drawApplication(painter);
            painter.end();
            QString place = QStringLiteral("%1x%1").arg(size);
            if (scale > 1)
                place += QStringLiteral("@%1").arg(scale);
            place += QStringLiteral("/apps");
            if (!folder.mkpath(place) ||
                !save(image, folder.filePath(place + QStringLiteral("/quillmere.png"))))
                return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--application") == 0)
        return drawApplicationIcons(QDir(QString::fromLocal8Bit(argv[2])));
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawicons [--application] OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char *, std::function<void(QPainter &)>> icons[] = {
        {"new.png", drawNew}, {"open.png", drawOpen}, {"save.png", drawSave},
        {"cut.png", drawCut}, {"copy.png", drawCopy}, {"paste.png", drawPaste},
    };
    for (const auto &[name, draw] : icons) {
        // The same shapes, drawn anew at each density: a picture scaled up
        // from 32 pixels would be soft.
        for (int scale : {1, 2}) {
            QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            draw(painter);
            painter.end();
            QString file = QString::fromLatin1(name);
            if (scale > 1)
                file.replace(QStringLiteral(".png"), QStringLiteral("@%1x.png").arg(scale));
            if (!save(image, folder.filePath(file)))
                return 1;
        }
    }
    return 0;
}
