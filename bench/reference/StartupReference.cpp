// The start-up benchmark's reference: a bare Qt window of the application's size (tablet 1024 x 768,
// phone 480 x 320) that writes "root screen shown" after its first painted frame and quits.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Bare : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (shown_) return;
        shown_ = true;
        QTimer::singleShot(0, [] {
            std::fprintf(stderr, "startup-reference: root screen shown\n");
            std::fflush(stderr);
            QCoreApplication::quit();
        });
    }

private:
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool phone = argc > 2 && std::strcmp(argv[1], "--device") == 0 && std::strncmp(argv[2], "phone", 5) == 0;
    Bare window;
    window.resize(phone ? 480 : 1024, phone ? 320 : 768);
    window.show();
    return application.exec();
}
