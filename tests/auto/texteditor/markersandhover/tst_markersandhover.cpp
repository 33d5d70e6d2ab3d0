/*
 * Exercises a text editor widget's refactor markers and hover handlers: who answers a tool tip or
 * a help request, which lines are repainted, and what a click on a marker does. A test calls
 * openEditor(), which has a new factory build an editor on the same six lines of text, and
 * cleanup() takes both down again. Events are sent straight to the viewport, while the handler and
 * widget classes here record what reaches them for the test to compare. A marker's rect is known
 * only after painting, so the tests that use one grab or repaint the viewport first.
 */
#include <core/helpmanager.h>
#include <texteditor/basehoverhandler.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorfactory.h>
#include <texteditor/texteditorwidget.h>
#include <utils/tooltip.h>

#include <testlib/editorfixture.h>
#include <testlib/tooltiptext.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <memory>

// Outside any namespace, as the resource's init function is.
static void initTextEditorResources()
{
    // Resources linked in from a static library need this call, as the linker may drop their own
    // initialiser.
    Q_INIT_RESOURCE(texteditor);
}

using namespace TextEditor;

namespace {

const char helpUrl[] = "http://example.org/greet.html";

// Notes the positions it is asked about and answers each with a tool tip
// and a help item named after the position.
class RecordingHoverHandler : public BaseHoverHandler
{
public:
    // In the order of the calls, repeats included, so a comparison of the list also shows how
    // often the handler was asked.
    QList<int> asked;

private:
    // Position 14 gives "tip 14" and helpUrl with 14 appended, so a wrong position shows up in the
    // tip as well as in the help id.
    void matchAt(TextEditorWidget *, int pos) override
    {
        asked.append(pos);
        setToolTip(QStringLiteral("tip %1").arg(pos));
        setLastHelpItem(HelpItem(QLatin1String(helpUrl) + QString::number(pos), QString(),
                                 HelpItem::Function));
    }
};

class MarkerWidget : public TextEditorWidget
{
public:
    // The data of the markers clicked so far, oldest first.
    QStringList clicked;

protected:
    void refactorMarkerClicked(const RefactorMarker &marker) override
    {
        clicked.append(marker.data.toString());
    }
};

class MarkerFactory : public TextEditorFactory
{
public:
    // The handlers are added here, before createEditor() can be called, so that the editor made
    // later has them from the start.
    explicit MarkerFactory(int hoverHandlers)
    {
        setId("Test.MarkerEditor");
        setDisplayName("Marker Editor");
        setDocumentBuilder([] { return new TextDocument("Test.MarkerEditor"); });
        setEditorWidgetBuilder([] { return new MarkerWidget; });
        for (int i = 0; i < hoverHandlers; ++i) {
            // The factory becomes the owner through addHoverHandler(), and
            // factoryOwnsItsHandlers() holds it to that.
            handlers.append(new RecordingHoverHandler);
            addHoverHandler(handlers.last());
        }
    }

    // Watches the handlers without owning them: a QPointer turns null when its object is deleted.
    QList<QPointer<RecordingHoverHandler>> handlers;
};

} // namespace

// The editor widget's use of its refactor markers and of the hover handlers
// its factory gives it.
class tst_MarkersAndHover : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void toolTipRequest_data();
    void toolTipRequest();
    void contextHelpIdAskedOncePerPosition();
    void factoryOwnsItsHandlers();
    void setMarkersRepaintsOldAndNewLines();
    void markerPaintedWithDefaultIcon();
    void clickOnMarker();
    void markerToolTip_data();
    void markerToolTip();

private:
    void openEditor(int hoverHandlers);
    QPoint textPoint(int position) const;
    void sendToolTipEvent(const QPoint &pos);
    RefactorMarker markerAt(int position, const QString &data,
                            const QString &tooltip = QString()) const;
    QTextBlock block(int number) const;

    TestLib::SettingsEnvironment m_environment;
    std::unique_ptr<Core::HelpManager> m_helpManager;
    std::unique_ptr<MarkerFactory> m_factory;
    // Declared after m_factory and therefore destroyed before it, the same order as in cleanup().
    std::unique_ptr<BaseTextEditor> m_editor;
    // Borrowed from m_editor, and null between tests.
    MarkerWidget *m_widget = nullptr;
};

void tst_MarkersAndHover::initTestCase()
{
    initTextEditorResources();
    QVERIFY(m_environment.setUp());
    // The instance is made before the static set-up call and lives until cleanupTestCase().
    m_helpManager = std::make_unique<Core::HelpManager>();
    Core::HelpManager::setupHelpManager();
}

void tst_MarkersAndHover::cleanupTestCase()
{
    m_helpManager.reset();
}

// The editor goes before the factory, which owns the handlers the editor's widget uses. A test may
// already have reset either of them, as resetting an empty pointer does nothing.
void tst_MarkersAndHover::cleanup()
{
    Utils::ToolTip::hide();
    m_editor.reset();
    m_factory.reset();
    m_widget = nullptr;
}

void tst_MarkersAndHover::openEditor(int hoverHandlers)
{
    m_factory = std::make_unique<MarkerFactory>(hoverHandlers);
    // The cast gives null for an editor of another class, which the next check reports.
    m_editor.reset(qobject_cast<BaseTextEditor *>(m_factory->createEditor()));
    QVERIFY(m_editor);
    // Holds because the factory's widget builder makes nothing but MarkerWidget objects.
    m_widget = static_cast<MarkerWidget *>(m_editor->editorWidget());
    QVERIFY(TestLib::showUnwrappedEditor(m_widget, m_widget->textDocumentPtr()));
    // The six blocks start at positions 0, 11, 23, 34, 46 and 57; the tests add small offsets to
    // these.
    m_widget->document()->setPlainText("first line\nsecond line\nthird line\n"
                                       "fourth line\nfifth line\nsixth line");
    // Lets events posted by the new text be handled before a test measures places in it.
    QCoreApplication::processEvents();
}

// The cursor rectangle sits on the left edge of the character at `position`. Two pixels to the
// right the point is on that character, and not on the border with the one before it.
QPoint tst_MarkersAndHover::textPoint(int position) const
{
    QTextCursor cursor(m_widget->document());
    cursor.setPosition(position);
    return m_widget->cursorRect(cursor).center() + QPoint(2, 0);
}

// Delivers the event at once, without the delay of a real hover. `pos` is in viewport coordinates.
void tst_MarkersAndHover::sendToolTipEvent(const QPoint &pos)
{
    QHelpEvent event(QEvent::ToolTip, pos, m_widget->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(m_widget->viewport(), &event);
}

// Sets no icon, so the widget has to paint its default one.
RefactorMarker tst_MarkersAndHover::markerAt(int position, const QString &data,
                                             const QString &tooltip) const
{
    RefactorMarker marker;
    marker.cursor = QTextCursor(m_widget->document());
    marker.cursor.setPosition(position);
    marker.data = data;
    marker.tooltip = tooltip;
    return marker;
}

// Numbers start at 0; block(1) is "second line".
QTextBlock tst_MarkersAndHover::block(int number) const
{
    return m_widget->document()->findBlockByNumber(number);
}

void tst_MarkersAndHover::toolTipRequest_data()
{
    QTest::addColumn<int>("handlers");
    QTest::newRow("no-handler") << 0;
    QTest::newRow("one-handler") << 1;
    QTest::newRow("two-handlers") << 2;
}

void tst_MarkersAndHover::toolTipRequest()
{
    QFETCH(int, handlers);
    openEditor(handlers);
    QSignalSpy requested(m_widget, &TextEditorWidget::tooltipRequested);
    // Block 1 starts at 11, so the position is 14 and the expected tip "tip 14".
    const int position = block(1).position() + 3;

    sendToolTipEvent(textPoint(position));

    // Without handlers listeners get the request; else only the first answers.
    QCOMPARE(requested.count(), handlers ? 0 : 1);
    if (!handlers) {
        // The signal's second argument is the text position under the mouse.
        QCOMPARE(requested.first().at(1).toInt(), position);
        return;
    }
    // The exact list also proves that one request asks the handler once.
    QCOMPARE(m_factory->handlers.first()->asked, QList<int>{position});
    if (handlers > 1)
        QVERIFY(m_factory->handlers.last()->asked.isEmpty());
    // The tip may appear only after a while, so the check is repeated until it does or the time
    // runs out.
    QTRY_VERIFY(TestLib::visibleToolTipText().contains(QStringLiteral("tip %1").arg(position)));
    QCOMPARE(Utils::ToolTip::contextHelpId(), QLatin1String(helpUrl) + QString::number(position));
}

void tst_MarkersAndHover::contextHelpIdAskedOncePerPosition()
{
    openEditor(1);
    RecordingHoverHandler *handler = m_factory->handlers.first();
    QTextCursor cursor(block(2));
    // Two to the right of block 2's start at 23, which makes `first` 25.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    m_widget->setTextCursor(cursor);
    const int first = cursor.position();

    QCOMPARE(m_editor->contextHelpId(), QLatin1String(helpUrl) + QString::number(first));
    // The same id again, this time without asking the handler: its list still holds a single
    // position.
    QCOMPARE(m_editor->contextHelpId(), QLatin1String(helpUrl) + QString::number(first));
    QCOMPARE(handler->asked, QList<int>{first});

    // A cursor move forgets the stored id.
    cursor.movePosition(QTextCursor::Right);
    m_widget->setTextCursor(cursor);
    QCOMPARE(m_editor->contextHelpId(), QLatin1String(helpUrl) + QString::number(first + 1));
    QCOMPARE(handler->asked, QList<int>({first, first + 1}));
}

void tst_MarkersAndHover::factoryOwnsItsHandlers()
{
    openEditor(2);
    // A copy, because the factory's own list is gone once the factory is reset.
    const QList<QPointer<RecordingHoverHandler>> handlers = m_factory->handlers;
    m_editor.reset();
    // The handlers must outlive the editor, as they belong to the factory.
    QVERIFY(handlers.first() && handlers.last());
    m_factory.reset();
    QVERIFY(!handlers.first() && !handlers.last());
}

void tst_MarkersAndHover::setMarkersRepaintsOldAndNewLines()
{
    openEditor(0);
    QList<int> updates;
    connect(m_widget, &TextEditorWidget::requestBlockUpdate, this,
            [&updates](const QTextBlock &block) { updates.append(block.blockNumber()); });
    // Returns the block numbers seen since the last call and empties the list, so each check
    // covers one setRefactorMarkers() call.
    const auto updatedBlocks = [&updates] {
        const QList<int> numbers = updates;
        updates.clear();
        return numbers;
    };

    m_widget->setRefactorMarkers({markerAt(block(1).position(), "a"),
                                  markerAt(block(3).position() + 2, "b")});
    QCOMPARE(updatedBlocks(), QList<int>({1, 3}));
    // Blocks 1 and 3 lose their markers and block 5 gains one. All three need repainting, the old
    // ones first.
    m_widget->setRefactorMarkers({markerAt(block(5).position(), "c")});
    QCOMPARE(updatedBlocks(), QList<int>({1, 3, 5}));
    QCOMPARE(m_widget->refactorMarkers().size(), 1);
    QCOMPARE(m_widget->refactorMarkers().first().data.toString(), QString("c"));
    // With no new markers, the old line must still be repainted to remove the icon.
    m_widget->setRefactorMarkers({});
    QCOMPARE(updatedBlocks(), QList<int>{5});
    QVERIFY(m_widget->refactorMarkers().isEmpty());
}

void tst_MarkersAndHover::markerPaintedWithDefaultIcon()
{
    openEditor(0);
    const QImage before = m_widget->viewport()->grab().toImage();
    // 11 + 6 = 17, the blank right after "second".
    const int position = block(1).position() + 6;
    m_widget->setRefactorMarkers({markerAt(position, "m")});
    // This grab paints the marker and thereby fills in its rect, which is read below.
    const QImage after = m_widget->viewport()->grab().toImage();

    QTextCursor cursor(m_widget->document());
    cursor.setPosition(position);
    const QRect line = m_widget->cursorRect(cursor);
    const QRect rect = m_widget->refactorMarkers().first().rect;
    QVERIFY(!rect.isEmpty());
    QCOMPARE(rect.topLeft(), QPoint(line.right(), line.top()));
    QVERIFY(rect.height() <= line.height());
    // Counts the pixels the icon changed. In a rect of 12 by 12, more than 48 of the 144 have to
    // differ, so a nearly blank icon fails.
    int changed = 0;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            changed += after.pixel(x, y) != before.pixel(x, y);
    }
    QVERIFY2(changed > rect.width() * rect.height() / 3, qPrintable(QString::number(changed)));
}

void tst_MarkersAndHover::clickOnMarker()
{
    openEditor(0);
    m_widget->setRefactorMarkers({markerAt(block(0).position() + 5, "first"),
                                  markerAt(block(2).position() + 5, "third")});
    // Painting sets the rects, so the copy of the markers has to be taken after it.
    m_widget->viewport()->repaint();
    const RefactorMarkers markers = m_widget->refactorMarkers();
    QVERIFY(!markers.last().rect.isEmpty());

    QTest::mouseMove(m_widget->viewport(), markers.last().rect.center());
    QCOMPARE(m_widget->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {}, markers.last().rect.center());
    QCOMPARE(m_widget->clicked, QStringList("third"));

    // Plain text in "fifth line", away from both markers: the hand cursor must go, and the click
    // must leave the list as it was.
    const QPoint text = textPoint(block(4).position() + 2);
    QTest::mouseMove(m_widget->viewport(), text);
    QCOMPARE(m_widget->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {}, text);
    QCOMPARE(m_widget->clicked, QStringList("third"));
}

void tst_MarkersAndHover::markerToolTip_data()
{
    QTest::addColumn<QString>("markerTip");
    QTest::addColumn<bool>("handlerAsked");
    // A marker with a tip of its own answers alone; with an empty tip the request goes on to the
    // hover handler.
    QTest::newRow("own-tip") << "Apply changes" << false;
    QTest::newRow("no-tip") << "" << true;
}

void tst_MarkersAndHover::markerToolTip()
{
    QFETCH(QString, markerTip);
    QFETCH(bool, handlerAsked);
    openEditor(1);
    // At a line's end, so that the text below the icon is still text.
    const int position = block(1).position() + 3;
    m_widget->setRefactorMarkers({markerAt(position, "m", markerTip)});
    m_widget->viewport()->repaint();
    const QRect rect = m_widget->refactorMarkers().first().rect;
    QVERIFY(!rect.isEmpty());

    sendToolTipEvent(rect.center());

    RecordingHoverHandler *handler = m_factory->handlers.first();
    QCOMPARE(!handler->asked.isEmpty(), handlerAsked);
    // A tip shows in both rows, since the handler answers too. Only the marker's own text is
    // compared.
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    if (!handlerAsked)
        QCOMPARE(TestLib::visibleToolTipText(), markerTip);
}

QTEST_MAIN(tst_MarkersAndHover)

#include "tst_markersandhover.moc"
