#include "settings/app_settings.h"
#include "support/test_main.h"

#include <QTemporaryDir>

class TestAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noFileGivesDefaults();
};

void TestAppSettings::noFileGivesDefaults()
{
    QTemporaryDir dir;
    TAppSettings s(dir.filePath(QStringLiteral("q.ini")));
    QCOMPARE(s.FilePrefix(), QStringLiteral("img"));
}

QM_TEST_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
