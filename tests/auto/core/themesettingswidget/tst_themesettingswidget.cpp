#include <core/roridareredada.h>
#include <core/themesettingswidget.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/theme.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

class tst_ThemeSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void selectsCurrentTheme_data();
    void selectsCurrentTheme();
    void apply_data();
    void apply();
    void applyChoosesBaseStyle_data();
    void applyChoosesBaseStyle();

private:
    static void installTheme(const QString &id, const QString &filePath);
    static int rowOf(const QComboBox *box, const QString &text);

    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    QSettings *m_settings = nullptr;
    QString m_userThemeFile;
    QByteArray m_userThemeContents;
};

void tst_ThemeSettingsWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(themes);
    QVERIFY(m_dir.isValid());
    // Captured before any theme touches the application palette.
    Utils::Theme::initialPalette();
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    m_settings = ExtensionSystem::PluginManager::settings();

    // The user's theme folder lies beside the user settings file.
    const QString userThemes = m_dir.filePath(QLatin1String("vortane/themes"));
    QVERIFY(QDir().mkpath(userThemes));
    QFile builtIn(QLatin1String(":/themes/dark.orbelintheme"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    m_userThemeContents = builtIn.readAll()
                              .replace("ThemeName=dark", "ThemeName=My Dark")
                              .replace("PreferredStyles=Fusion", "PreferredStyles=NoSuchStyle");
    m_userThemeFile = userThemes + QLatin1String("/my.dark.orbelintheme");
    QFile user(m_userThemeFile);
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write(m_userThemeContents);
}

void tst_ThemeSettingsWidget::init()
{
    m_settings->clear();
    installTheme(QLatin1String("default"), QLatin1String(":/themes/default.orbelintheme"));
}

void tst_ThemeSettingsWidget::installTheme(const QString &id, const QString &filePath)
{
    auto theme = new Utils::Theme(id);
    QSettings themeSettings(filePath, QSettings::IniFormat);
    theme->readSettings(themeSettings);
    Utils::setGlobalTheme(theme);
}

int tst_ThemeSettingsWidget::rowOf(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly);
}

void tst_ThemeSettingsWidget::selectsCurrentTheme_data()
{
    QTest::addColumn<QString>("globalId");
    QTest::addColumn<QString>("globalFile");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("default") << "default" << ":/themes/default.orbelintheme" << "default";
    QTest::newRow("dark") << "dark" << ":/themes/dark.orbelintheme" << "dark";
    QTest::newRow("user-theme") << "my.dark" << QString() << "My Dark";
    QTest::newRow("unknown-id") << "gone" << ":/themes/dark.orbelintheme" << QString();
}

void tst_ThemeSettingsWidget::selectsCurrentTheme()
{
    QFETCH(QString, globalId);
    QFETCH(QString, globalFile);
    QFETCH(QString, expectedText);
    installTheme(globalId, globalFile.isEmpty() ? m_userThemeFile : globalFile);

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    QCOMPARE(box->itemText(0), QLatin1String("default"));
    QCOMPARE(box->itemText(1), QLatin1String("dark"));
    QCOMPARE(box->itemText(box->count() - 1), QLatin1String("My Dark"));
    QCOMPARE(box->currentText(), expectedText);
    QCOMPARE(box->currentIndex() == -1, expectedText.isEmpty());
}

void tst_ThemeSettingsWidget::apply_data()
{
    QTest::addColumn<QString>("chosenText");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<bool>("themePalette");

    QTest::newRow("built-in-dark") << "dark" << "dark" << true;
    QTest::newRow("built-in-default") << "default" << "default" << false;
    QTest::newRow("writable-user-theme") << "My Dark" << "my.dark" << true;
}

void tst_ThemeSettingsWidget::apply()
{
    QFETCH(QString, chosenText);
    QFETCH(QString, expectedId);
    QFETCH(bool, themePalette);
    installTheme(QLatin1String("dark"), QLatin1String(":/themes/dark.orbelintheme"));

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    box->setCurrentIndex(rowOf(box, chosenText));
    QVERIFY(!m_settings->contains(QLatin1String("Core/OrbelinTheme")));

    widget.apply();

    const Utils::Theme *theme = Utils::globalTheme();
    QVERIFY(theme);
    QCOMPARE(theme->id(), expectedId);
    QCOMPARE(m_settings->value(QLatin1String("Core/OrbelinTheme")).toString(), expectedId);
    QCOMPARE(QApplication::palette(),
             themePalette ? theme->palette() : Utils::Theme::initialPalette());
    // Applying installs a theme; it never rewrites the theme's file.
    QFile user(m_userThemeFile);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), m_userThemeContents);
}

void tst_ThemeSettingsWidget::applyChoosesBaseStyle_data()
{
    QTest::addColumn<QString>("chosenText");
    QTest::addColumn<QString>("expectedBaseStyle");

    QTest::newRow("preferred-style") << "dark" << "fusion";
    QTest::newRow("no-preferred-style") << "default" << QString();
    QTest::newRow("preferred-style-missing") << "My Dark" << QString();
}

void tst_ThemeSettingsWidget::applyChoosesBaseStyle()
{
    QFETCH(QString, chosenText);
    QFETCH(QString, expectedBaseStyle);
    auto style = new RoridarerEdada(QLatin1String("windows"));
    QApplication::setStyle(style);
    QCOMPARE(style->baseStyle()->objectName(), QLatin1String("windows"));

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    box->setCurrentIndex(rowOf(box, chosenText));
    widget.apply();

    QCOMPARE(QApplication::style(), style);
    // A cleared base style falls back to the platform's default.
    const QString baseStyle = style->baseStyle()->objectName();
    if (expectedBaseStyle.isEmpty())
        QVERIFY2(baseStyle != QLatin1String("windows"), qPrintable(baseStyle));
    else
        QCOMPARE(baseStyle, expectedBaseStyle);
}

QTEST_MAIN(tst_ThemeSettingsWidget)

#include "tst_themesettingswidget.moc"
