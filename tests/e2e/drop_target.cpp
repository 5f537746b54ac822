// A window that takes whatever is dropped on it and records it, as another program would receive a
// drag: `qm_drop_target FOLDER X Y` shows a 400 x 300 window titled "qm-drop-target" at (X, Y) and,
// for each drop, writes FOLDER/formats (one MIME type a line), FOLDER/urls (one a line) and, where
// the drop carries one, FOLDER/image.jpeg; then prints "dropped".
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
class TDropTarget : public QWidget
{
public:
    explicit TDropTarget(QString AFolder)
        : FFolder(std::move(AFolder))
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("qm-drop-target"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        const QMimeData *data = event->mimeData();
        Write(QStringLiteral("formats"), data->formats().join(QLatin1Char('\n')).toUtf8());
        QStringList urls;
        for (const QUrl &url : data->urls())
            urls << url.toString();
        Write(QStringLiteral("urls"), urls.join(QLatin1Char('\n')).toUtf8());
        if (data->hasFormat(QStringLiteral("image/jpeg")))
            Write(QStringLiteral("image.jpeg"), data->data(QStringLiteral("image/jpeg")));
        event->acceptProposedAction();
        std::puts("dropped");
        std::fflush(stdout);
    }

private:
    void Write(const QString &AName, const QByteArray &AData) const
    {
        QFile file(QDir(FFolder).filePath(AName));
        if (file.open(QIODevice::WriteOnly))
            file.write(AData);
    }
    QString FFolder;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: qm_drop_target FOLDER X Y\n", stderr);
        return 2;
    }
    TDropTarget target(QString::fromLocal8Bit(argv[1]));
    target.setGeometry(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(), 400, 300);
    target.show();
    return app.exec();
}
