#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumora送货单管理助手"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumora送货单管理助手"));
    window.setMinimumSize(1024, 500);
    window.showMaximized();
    return app.exec();
}
