// The start-up floor: a minimal Qt Widgets program that opens a 1600 x 900
// window and paints one image into it. startup_watch times it beside the
// terminal's start to its login dialog.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class ImageWindow : public QWidget {
public:
    ImageWindow() : m_Image(1600, 900, QImage::Format_RGB32) {
        for (int y = 0; y < m_Image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_Image.scanLine(y));
            for (int x = 0; x < m_Image.width(); ++x) row[x] = qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_Image);
    }

private:
    QImage m_Image;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ImageWindow window;
    window.resize(1600, 900);
    window.show();
    return application.exec();
}
