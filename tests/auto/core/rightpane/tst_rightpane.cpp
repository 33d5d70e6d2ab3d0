#include "modefixture.h"

#include <core/minisplitter.h>
#include <core/rightpane.h>

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

#include <memory>

using namespace Core;

// Records the events a widget receives.
class EventRecorder : public QObject
{
public:
    explicit EventRecorder(QObject *watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~EventRecorder() override { m_watched->removeEventFilter(this); }

    QList<QEvent::Type> types;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        types.append(event->type());
        return false;
    }

private:
    QObject *m_watched;
};

class tst_RightPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readSettings_data();
    void readSettings();
    void readSettingsWhileInPlaceHolder();
    void widthTracking();
    void applyStoredSize_data();
    void applyStoredSize();
    void applyStoredSizeOutsideSplitter();
    void setWidget();
    void suppliedWidgetDeleted();
    void followsModeKeepingWidth();
    void shownWhileNoPlaceHolder();
    void destroyedPlaceHolderReleasesPane();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ModeFixture> m_modes;
    std::unique_ptr<RightPaneWidget> m_pane;
};

void tst_RightPane::init()
{
    QVERIFY(m_dir.isValid());
    m_modes.reset(new ModeFixture(m_dir.filePath("user.ini")));
    m_pane.reset(new RightPaneWidget);
}

void tst_RightPane::cleanup()
{
    m_modes.reset();
    m_pane.reset();
    QCOMPARE(RightPanePlaceHolder::current(), nullptr);
    QCOMPARE(RightPaneWidget::instance(), nullptr);
}

void tst_RightPane::readSettings_data()
{
    QTest::addColumn<QVariant>("visible");
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("storedWidth");

    QTest::newRow("no-keys") << QVariant() << QVariant() << false << 500;
    QTest::newRow("width-zero") << QVariant(true) << QVariant(0) << true << 500;
    QTest::newRow("visible-300") << QVariant(true) << QVariant(300) << true << 300;
    QTest::newRow("hidden-700") << QVariant(false) << QVariant(700) << false << 700;
}

void tst_RightPane::readSettings()
{
    QFETCH(QVariant, visible);
    QFETCH(QVariant, width);
    QFETCH(bool, shown);
    QFETCH(int, storedWidth);

    const QString fileName = m_dir.filePath("rightpane.ini");
    QFile::remove(fileName);
    {
        QSettings settings(fileName, QSettings::IniFormat);
        if (visible.isValid())
            settings.setValue("RightPane/Visible", visible);
        if (width.isValid())
            settings.setValue("RightPane/Width", width);
    }
    QSettings settings(fileName, QSettings::IniFormat);
    QVERIFY(m_pane->isShown());
    m_pane->readSettings(&settings);
    QCOMPARE(m_pane->isShown(), shown);
    QCOMPARE(m_pane->storedWidth(), storedWidth);

    // The first mode with a place holder shows the pane as read, at that width.
    MiniSplitter *splitter = ModeFixture::editingPage();
    IMode *mode = m_modes->addMode("Test.Edit", 90, splitter);
    auto holder = new RightPanePlaceHolder(mode);
    splitter->addWidget(holder);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));
    m_modes->activate("Test.Edit");

    QCOMPARE(RightPanePlaceHolder::current(), holder);
    QCOMPARE(m_pane->parentWidget(), holder);
    QCOMPARE(holder->isHidden(), !shown);
    QCOMPARE(m_pane->isHidden(), false);
    if (shown)
        QCOMPARE(splitter->sizes().at(1), storedWidth);
}

void tst_RightPane::readSettingsWhileInPlaceHolder()
{
    MiniSplitter *splitter = ModeFixture::editingPage();
    IMode *mode = m_modes->addMode("Test.Edit", 90, splitter);
    auto holder = new RightPanePlaceHolder(mode);
    splitter->addWidget(holder);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));
    m_modes->activate("Test.Edit");
    QCOMPARE(RightPanePlaceHolder::current(), holder);

    QSettings settings(m_dir.filePath("current.ini"), QSettings::IniFormat);
    settings.setValue("RightPane/Visible", true);
    settings.setValue("RightPane/Width", 260);
    m_pane->readSettings(&settings);
    QVERIFY(!holder->isHidden());
    QCOMPARE(splitter->sizes().at(1), 260);
}

// Only a width that was once stored follows the user's resizing, and a
// collapsed pane does not forget it.
void tst_RightPane::widthTracking()
{
    const auto resizeTo = [this](int width) {
        QResizeEvent event(QSize(width, 100), m_pane->size());
        QCoreApplication::sendEvent(m_pane.get(), &event);
    };
    resizeTo(300);
    QCOMPARE(m_pane->storedWidth(), 0);

    QSettings settings(m_dir.filePath("tracking.ini"), QSettings::IniFormat);
    m_pane->readSettings(&settings);
    QCOMPARE(m_pane->storedWidth(), 500);
    resizeTo(320);
    QCOMPARE(m_pane->storedWidth(), 320);
    resizeTo(0);
    QCOMPARE(m_pane->storedWidth(), 320);
}

void tst_RightPane::applyStoredSize_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("two-entries") << QList<int>{800, 200} << 1 << 300 << QList<int>{700, 300};
    QTest::newRow("three-entries")
        << QList<int>{400, 400, 200} << 2 << 300 << QList<int>{350, 350, 300};
    QTest::newRow("first-of-two") << QList<int>{200, 800} << 0 << 300 << QList<int>{300, 700};
    QTest::newRow("first-of-three")
        << QList<int>{200, 400, 400} << 0 << 300 << QList<int>{300, 350, 350};
    QTest::newRow("zero-width") << QList<int>{800, 200} << 1 << 0 << QList<int>{800, 200};
}

void tst_RightPane::applyStoredSize()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);

    MiniSplitter splitter(Qt::Horizontal);
    RightPanePlaceHolder *holder = nullptr;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i == index) {
            holder = new RightPanePlaceHolder(nullptr);
            splitter.addWidget(holder);
        } else {
            splitter.addWidget(new QLabel("other"));
        }
    }
    const int handles = (sizes.size() - 1) * splitter.handleWidth();
    splitter.resize(std::accumulate(sizes.begin(), sizes.end(), 0) + handles, 300);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    splitter.setSizes(sizes);
    QCOMPARE(splitter.sizes(), sizes);

    holder->applyStoredSize(width);
    QCOMPARE(splitter.sizes(), expected);
}

void tst_RightPane::applyStoredSizeOutsideSplitter()
{
    QWidget parent;
    auto holder = new RightPanePlaceHolder(nullptr, &parent);
    holder->resize(100, 80);
    holder->applyStoredSize(250);
    QCOMPARE(holder->size(), QSize(250, 80));
}

void tst_RightPane::setWidget()
{
    QLabel first("first");
    QLabel second("second");

    m_pane->setWidget(&first);
    QCOMPARE(m_pane->widget(), &first);
    QCOMPARE(first.parentWidget(), m_pane.get());
    QCOMPARE(m_pane->focusProxy(), &first);
    QVERIFY(!first.isHidden());

    {
        // Showing the shown widget again must not touch it at all.
        EventRecorder recorder(&first);
        m_pane->setWidget(&first);
        QCOMPARE(recorder.types, QList<QEvent::Type>());
    }
    QCOMPARE(m_pane->widget(), &first);
    QCOMPARE(first.parentWidget(), m_pane.get());

    m_pane->setWidget(&second);
    QCOMPARE(m_pane->widget(), &second);
    QCOMPARE(first.parentWidget(), nullptr);
    QVERIFY(first.isHidden());
    QCOMPARE(m_pane->focusProxy(), &second);

    m_pane->setWidget(nullptr);
    QCOMPARE(m_pane->widget(), nullptr);
    QCOMPARE(second.parentWidget(), nullptr);
    QVERIFY(second.isHidden());
    // Focusing the empty pane must not send the focus to a released widget.
    QCOMPARE(m_pane->focusProxy(), nullptr);

    // A widget released before is shown again when it comes back.
    m_pane->setWidget(&first);
    QVERIFY(!first.isHidden());
    QCOMPARE(m_pane->focusProxy(), &first);

    // The pane never deletes what it was given, also not when it goes.
    m_pane.reset();
    QCOMPARE(first.parentWidget(), nullptr);
}

void tst_RightPane::suppliedWidgetDeleted()
{
    QPointer<QLabel> label = new QLabel("help");
    m_pane->setWidget(label);
    delete label;
    QCOMPARE(m_pane->widget(), nullptr);
    QLabel next("next");
    m_pane->setWidget(&next);
    QCOMPARE(m_pane->widget(), &next);
}

void tst_RightPane::followsModeKeepingWidth()
{
    QSettings settings(m_dir.filePath("follow.ini"), QSettings::IniFormat);
    settings.setValue("RightPane/Visible", true);
    settings.setValue("RightPane/Width", 300);
    m_pane->readSettings(&settings);

    MiniSplitter *editSplitter = ModeFixture::editingPage();
    MiniSplitter *debugSplitter = ModeFixture::editingPage();
    IMode *edit = m_modes->addMode("Test.Edit", 90, editSplitter);
    IMode *debug = m_modes->addMode("Test.Debug", 85, debugSplitter);
    m_modes->addMode("Test.Plain", 80, new QLabel("no pane here"));
    auto editHolder = new RightPanePlaceHolder(edit);
    editSplitter->addWidget(editHolder);
    auto debugHolder = new RightPanePlaceHolder(debug);
    debugSplitter->addWidget(debugHolder);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));

    m_modes->activate("Test.Edit");
    QCOMPARE(RightPanePlaceHolder::current(), editHolder);
    QCOMPARE(m_pane->parentWidget(), editHolder);
    QCOMPARE(editSplitter->sizes().at(1), 300);

    // The user drags the pane wider; the next mode gets that width.
    editSplitter->setSizes({editSplitter->sizes().at(0) - 120, 420});
    QTRY_COMPARE(m_pane->storedWidth(), 420);

    // The pane moves after the switch: while it is announced, it stays.
    QList<RightPanePlaceHolder *> currentWhenAnnounced;
    QObject::connect(ModeManager::instance(), &ModeManager::currentModeAboutToChange,
                     m_pane.get(), [&currentWhenAnnounced] {
                         currentWhenAnnounced.append(RightPanePlaceHolder::current());
                     });
    m_modes->activate("Test.Debug");
    QCOMPARE(currentWhenAnnounced, QList<RightPanePlaceHolder *>{editHolder});
    QCOMPARE(RightPanePlaceHolder::current(), debugHolder);
    QCOMPARE(m_pane->parentWidget(), debugHolder);
    QVERIFY(debugHolder->isVisible());
    QCOMPARE(debugSplitter->sizes().at(1), 420);

    m_modes->activate("Test.Plain");
    QCOMPARE(RightPanePlaceHolder::current(), nullptr);
    QCOMPARE(m_pane->parentWidget(), nullptr);
    QVERIFY(m_pane->isHidden());

    m_modes->activate("Test.Edit");
    QCOMPARE(m_pane->parentWidget(), editHolder);
    QCOMPARE(m_pane->storedWidth(), 420);
    QTRY_COMPARE(editSplitter->sizes().at(1), 420);
}

void tst_RightPane::shownWhileNoPlaceHolder()
{
    QSettings settings(m_dir.filePath("hidden.ini"), QSettings::IniFormat);
    m_pane->readSettings(&settings);
    QVERIFY(!m_pane->isShown());

    MiniSplitter *splitter = ModeFixture::editingPage();
    m_modes->addMode("Test.Plain", 90, new QLabel("no pane here"));
    IMode *edit = m_modes->addMode("Test.Edit", 80, splitter);
    auto holder = new RightPanePlaceHolder(edit);
    splitter->addWidget(holder);

    m_modes->activate("Test.Plain");
    m_pane->setShown(true);
    QVERIFY(m_pane->isShown());
    QCOMPARE(m_pane->parentWidget(), nullptr);

    m_modes->activate("Test.Edit");
    QVERIFY(!holder->isHidden());
    m_pane->setShown(false);
    QVERIFY(holder->isHidden());
}

void tst_RightPane::destroyedPlaceHolderReleasesPane()
{
    MiniSplitter *splitter = ModeFixture::editingPage();
    IMode *edit = m_modes->addMode("Test.Edit", 90, splitter);
    auto holder = new RightPanePlaceHolder(edit);
    splitter->addWidget(holder);
    m_modes->activate("Test.Edit");
    QCOMPARE(m_pane->parentWidget(), holder);

    QPointer<RightPaneWidget> pane = m_pane.get();
    delete holder;
    QVERIFY(pane);
    QCOMPARE(m_pane->parentWidget(), nullptr);
    QVERIFY(m_pane->isHidden());
    QCOMPARE(RightPanePlaceHolder::current(), nullptr);
}

QTEST_MAIN(tst_RightPane)

#include "tst_rightpane.moc"
