// The floor of our stack for the desktop benchmark: a plain Qt Widgets
// program that shows one picture in a frameless window, placed as the radio
// places its face (centred, then 100 pixels up). Whatever the radio spends
// beyond this is ours.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: FaceFloor PICTURE\n");
        return 2;
    }
    const QPixmap picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "FaceFloor: cannot read %s\n", argv[1]);
        return 1;
    }
    QLabel face(nullptr, Qt::Window | Qt::FramelessWindowHint);
    face.setWindowTitle(QStringLiteral("Floor"));
    face.setPixmap(picture);
    face.setFixedSize(picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        face.move(area.x() + (area.width() - picture.width()) / 2,
                  area.y() + (area.height() - picture.height()) / 2 - 100);
    }
    face.show();
    return app.exec();
}
