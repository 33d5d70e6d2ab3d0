/*
 * Checks how CurrentDocumentFind follows the keyboard focus. Focusing a widget makes its find
 * support the candidate, acceptCandidate() turns the candidate into the current support, and
 * searches go to the current one only. Each test works on a fresh window with two editors and a
 * line edit that has no find support, like the input of a find bar. Every editor ties its widget
 * to a fake support through an aggregate, so tests can exchange the support while the widget
 * stays. Signal spies and counters in the fakes show what was announced and forwarded.
 */
#include <core/find/basetextfind.h>
#include <core/find/currentdocumentfind.h>

#include <aggregation/aggregate.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

namespace {

// Counts what the current-document find forwards to it.
class FakeFind : public IFindSupport
{
public:
    // The flags act as a name tag: the tests read supportedFindFlags() from the tool under test to
    // see which fake is current.
    explicit FakeFind(FindFlags flags = {}) : m_flags(flags) {}

    bool supportsReplace() const override { return true; }
    FindFlags supportedFindFlags() const override { return m_flags; }
    void resetIncrementalSearch() override {}
    void clearHighlights() override { ++clearedHighlights; }
    QString currentFindString() const override { return QString(); }
    QString completedFindString() const override { return QString(); }
    Result findIncremental(const QString &, FindFlags) override { return Found; }
    Result findStep(const QString &, FindFlags) override
    {
        ++steps;
        return Found;
    }

    int clearedHighlights = 0;
    int steps = 0;

private:
    FindFlags m_flags;
};

// A searchable "editor" with an inner child that has no find support of its own.
struct Editor
{
    // Members are initialized in declaration order, so widget has to stay declared before inner,
    // which uses it as parent.
    Editor(QWidget *parent, FindFlags flags)
        : widget(new QWidget(parent))
        , inner(new QLineEdit(widget))
        , find(new FakeFind(flags))
    {
        new QVBoxLayout(widget);
        widget->layout()->addWidget(inner);
        // Joins widget and support so that one can be found from the other. Deleting the widget
        // then deletes the support too, which closingEditorClears() relies on.
        aggregate = new Aggregation::Aggregate;
        aggregate->add(widget);
        aggregate->add(find);
    }

    // Guarded, because the widget can go away with the window or be deleted by a test before this
    // struct is.
    QPointer<QWidget> widget;
    QLineEdit *inner;
    // Belongs to the aggregate while it is part of it. A test that removes it must delete it or
    // add it back.
    QPointer<FakeFind> find;
    Aggregation::Aggregate *aggregate;
};

} // namespace

class tst_CurrentDocumentFind : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no focus
    // or find state carries over.
    void init();
    void cleanup();

    void candidateFollowsFocus();
    void focusIntoBarKeepsCurrent();
    void switchingClearsPreviousHighlights();
    void hidingWidgetDisables();
    void closingEditorClears();
    void aggregateChanges();
    void replaceAllShowsCount_data();
    void replaceAllShowsCount();
    void setFocusToCurrentFindSupport();
    void withoutCurrentSupport();
    void sameCandidateEmitsNothing();
    void previousWidgetIsForgotten();
    void candidateAggregateChanges();
    void removeConnectionsStopsFollowing();

private:
    void focus(QWidget *widget);
    QString indicatorText(QWidget *widget) const;

    QWidget *m_window = nullptr;
    Editor *m_first = nullptr;
    Editor *m_second = nullptr;
    // Has no find support around it, so focusing it leaves no candidate.
    QLineEdit *m_barEdit = nullptr;
    CurrentDocumentFind *m_find = nullptr;
};

void tst_CurrentDocumentFind::init()
{
    // Created before the window, so it sees the focus changes from the start.
    m_find = new CurrentDocumentFind;
    m_window = new QWidget;
    auto layout = new QVBoxLayout(m_window);
    // The two editors get different flags so that a check can tell their supports apart.
    m_first = new Editor(m_window, FindCaseSensitive);
    m_second = new Editor(m_window, FindWholeWords);
    m_barEdit = new QLineEdit(m_window);
    layout->addWidget(m_first->widget);
    layout->addWidget(m_second->widget);
    layout->addWidget(m_barEdit);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    // The application reports a focus widget only while one of its windows is active, so the
    // focus() calls depend on this.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Tests start with the focus in the bar: no candidate and no current support.
    focus(m_barEdit);
}

void tst_CurrentDocumentFind::cleanup()
{
    // Takes both editor widgets with it, which clears the guarded pointers. The Editor structs are
    // just holders by then, and m_find goes last so that it is still there when the widgets
    // disappear.
    delete m_window;
    delete m_first;
    delete m_second;
    delete m_find;
}

void tst_CurrentDocumentFind::focus(QWidget *widget)
{
    widget->setFocus();
    // Runs the event loop until the focus has arrived, so the focus change has been handled before
    // the caller checks anything.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

// Returns the text of the fading message shown on the widget, or an empty string if there is none,
// which matches neither expected message.
QString tst_CurrentDocumentFind::indicatorText(QWidget *widget) const
{
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        if (child->inherits("Utils::Internal::FadingIndicatorPrivate") && child->isVisibleTo(widget))
            return child->findChild<QLabel *>()->text();
    }
    return QString();
}

void tst_CurrentDocumentFind::candidateFollowsFocus()
{
    QSignalSpy candidates(m_find, &CurrentDocumentFind::candidateChanged);
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);

    // Found on the editor, from a child without a support of its own.
    focus(m_first->inner);
    QCOMPARE(m_find->candidate(), m_first->find.data());
    QCOMPARE(candidates.size(), 1);
    // Focus alone only proposes a support; nothing is enabled or announced until it is accepted.
    QVERIFY(!m_find->isEnabled());
    QCOMPARE(changes.size(), 0);

    m_find->acceptCandidate();
    QVERIFY(m_find->isEnabled());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindCaseSensitive));

    // Accepting the current one again changes nothing.
    m_find->acceptCandidate();
    QCOMPARE(changes.size(), 1);
    // A repeated accept must not be treated as a switch, which would clear the highlights of the
    // support still in use.
    QCOMPARE(m_first->find->clearedHighlights, 0);

    focus(m_second->inner);
    QCOMPARE(m_find->candidate(), m_second->find.data());
    // The second editor is only the candidate, so the answer is still the first editor's flag and
    // not FindWholeWords.
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindCaseSensitive));
}

void tst_CurrentDocumentFind::focusIntoBarKeepsCurrent()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);

    focus(m_barEdit);
    QCOMPARE(m_find->candidate(), nullptr);
    // Accepting with no candidate keeps the current support. Otherwise typing in the find bar
    // would lose the document being searched.
    m_find->acceptCandidate();
    QCOMPARE(changes.size(), 0);
    QVERIFY(m_find->isEnabled());
    QCOMPARE(m_find->findStep("x", {}), IFindSupport::Found);
    QCOMPARE(m_first->find->steps, 1);
}

void tst_CurrentDocumentFind::switchingClearsPreviousHighlights()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    focus(m_second->inner);
    m_find->acceptCandidate();
    // Only the support being left has its highlights cleared, and only once.
    QCOMPARE(m_first->find->clearedHighlights, 1);
    QCOMPARE(m_second->find->clearedHighlights, 0);
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindWholeWords));

    // The old support's changes no longer reach the tool bar.
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);
    emit m_first->find->changed();
    QCOMPARE(changes.size(), 0);
    emit m_second->find->changed();
    QCOMPARE(changes.size(), 1);
}

void tst_CurrentDocumentFind::hidingWidgetDisables()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);

    // Hiding disables the find but doesn't drop the support: showing the widget again enables it
    // without another acceptCandidate(). Each step is announced once.
    m_first->widget->hide();
    QVERIFY(!m_find->isEnabled());
    QCOMPARE(changes.size(), 1);

    m_first->widget->show();
    QVERIFY(m_find->isEnabled());
    QCOMPARE(changes.size(), 2);
}

void tst_CurrentDocumentFind::closingEditorClears()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);

    // The aggregate deletes the find support along with the widget, so m_find has to let go of
    // both its current support and its candidate.
    delete m_first->widget;
    QVERIFY(m_first->find.isNull());
    QVERIFY(!m_find->isEnabled());
    // Tearing down widget and support may announce more than one change, so only a minimum is
    // checked.
    QVERIFY(changes.size() >= 1);
    QCOMPARE(m_find->candidate(), nullptr);
    QVERIFY(!m_find->setFocusToCurrentFindSupport());
}

void tst_CurrentDocumentFind::aggregateChanges()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);

    // Replaced: the new support of the same widget becomes current.
    auto replacement = new FakeFind(FindRegularExpression);
    // A second support beside the current one changes nothing. Only removing the current one makes
    // m_find look again, and it then finds the replacement.
    m_first->aggregate->add(replacement);
    QCOMPARE(changes.size(), 0);
    m_first->aggregate->remove(m_first->find);
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindRegularExpression));
    // The outgoing support is cleaned up even though it has already left the aggregate.
    QCOMPARE(m_first->find->clearedHighlights, 1);
    QCOMPARE(changes.size(), 1);
    // No longer part of the aggregate, so the test has to delete it itself.
    delete m_first->find;

    // Removed: no current support any more.
    m_first->aggregate->remove(replacement);
    QVERIFY(!m_find->isEnabled());
    QCOMPARE(changes.size(), 2);
    delete replacement;
}

void tst_CurrentDocumentFind::replaceAllShowsCount_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");

    // Each line is two characters plus a newline, so lines start at 0, 3, 6, 9, 12 and 15. The
    // selection runs from 6 to 12 + 2 = 14 and holds the starts 6, 9 and 12, hence 3 replacements.
    QTest::newRow("line-starts-in-scope") << "^" << 3 << "3 occurrences replaced.";
    // Without a match the count is still shown, as 0.
    QTest::newRow("nothing") << "zzz" << 0 << "0 occurrences replaced.";
}

void tst_CurrentDocumentFind::replaceAllShowsCount()
{
    QFETCH(QString, before);
    QFETCH(int, count);
    QFETCH(QString, message);

    auto edit = new QPlainTextEdit(m_window);
    m_window->layout()->addWidget(edit);
    // The window is already visible, so this late child is shown explicitly before it gets the
    // focus.
    edit->show();
    // A real text find instead of the fake, because the replacements must act on an actual
    // document.
    auto textFind = new BaseTextFind(edit);
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(edit);
    aggregate->add(textFind);
    edit->setPlainText("x1\nx2\nx3\nx4\nx5\nx6");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->findBlockByNumber(2).position());
    cursor.setPosition(edit->document()->findBlockByNumber(4).position() + 2,
                       QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection takes effect only here.
    edit->setTextCursor(cursor);
    focus(edit);
    m_find->acceptCandidate();
    // Needs the selection and the accepted support in place, as it turns the selection of the
    // current editor into the search scope.
    m_find->defineFindScope();

    QCOMPARE(m_find->replaceAll(before, "// ", FindRegularExpression), count);
    QCOMPARE(indicatorText(edit), message);
    // One undo must take back the three replacements together. In the row without matches there is
    // nothing to undo, since setPlainText() reset the history.
    edit->undo();
    QCOMPARE(edit->toPlainText(), QString("x1\nx2\nx3\nx4\nx5\nx6"));
}

void tst_CurrentDocumentFind::setFocusToCurrentFindSupport()
{
    QVERIFY(!m_find->setFocusToCurrentFindSupport());
    focus(m_first->inner);
    m_find->acceptCandidate();
    focus(m_barEdit);
    QVERIFY(m_find->setFocusToCurrentFindSupport());
    // The focus returns to the child that last had it inside the editor, not to the container
    // widget.
    QTRY_COMPARE(QApplication::focusWidget(), m_first->inner);
}

void tst_CurrentDocumentFind::withoutCurrentSupport()
{
    // An ignored message covers one occurrence, so it is registered again before each call. Each
    // call logs the soft assert and returns a neutral result: NotFound, 0 or no flags.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"m_currentFind\""));
    QCOMPARE(m_find->findStep("x", {}), IFindSupport::NotFound);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"m_currentFind\""));
    QCOMPARE(m_find->replaceAll("x", "y", {}), 0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"m_currentFind\""));
    QCOMPARE(m_find->supportedFindFlags(), FindFlags());
}

void tst_CurrentDocumentFind::sameCandidateEmitsNothing()
{
    focus(m_first->inner);
    QSignalSpy candidates(m_find, &CurrentDocumentFind::candidateChanged);
    auto otherInner = new QLineEdit(m_first->widget);
    m_first->widget->layout()->addWidget(otherInner);
    otherInner->show();
    // Both children lead to the same editor and support, so moving between them is no new
    // candidate.
    focus(otherInner);
    QCOMPARE(candidates.size(), 0);
    focus(m_barEdit);
    QCOMPARE(candidates.size(), 1);
    QCOMPARE(m_find->candidate(), nullptr);

    // The aggregate of a widget that was the candidate before is no longer heard.
    focus(m_first->inner);
    focus(m_second->inner);
    candidates.clear();
    m_first->aggregate->remove(m_first->find);
    // Put back so that the aggregate owns the support again and cleanup deletes it with the
    // widget.
    m_first->aggregate->add(m_first->find);
    QCOMPARE(candidates.size(), 0);
    QCOMPARE(m_find->candidate(), m_second->find.data());
}

void tst_CurrentDocumentFind::previousWidgetIsForgotten()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    focus(m_second->inner);
    m_find->acceptCandidate();
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);
    // Hiding and showing the current widget announces two changes in hidingWidgetDisables(); for a
    // widget that was left, it must announce none.
    m_first->widget->hide();
    m_first->widget->show();
    QCOMPARE(changes.size(), 0);
    // Nor does the old widget's aggregate speak for the current one.
    auto extra = new FakeFind;
    // The same exchange that makes a replacement current in aggregateChanges(), done here on the
    // editor that is no longer current.
    m_first->aggregate->add(extra);
    m_first->aggregate->remove(m_first->find);
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindWholeWords));
    QCOMPARE(changes.size(), 0);
    delete m_first->find;
}

void tst_CurrentDocumentFind::candidateAggregateChanges()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    focus(m_second->inner);
    QSignalSpy candidates(m_find, &CurrentDocumentFind::candidateChanged);

    // The first editor stays current while the second is the candidate. Removing and re-adding the
    // second's support updates the candidate without any focus change, one signal for each step.
    m_second->aggregate->remove(m_second->find);
    QCOMPARE(m_find->candidate(), nullptr);
    QCOMPARE(candidates.size(), 1);
    m_second->aggregate->add(m_second->find);
    QCOMPARE(m_find->candidate(), m_second->find.data());
    QCOMPARE(candidates.size(), 2);

    // On the current widget the change is the current support's, not the candidate's.
    focus(m_first->inner);
    candidates.clear();
    auto replacement = new FakeFind(FindRegularExpression);
    m_first->aggregate->add(replacement);
    m_first->aggregate->remove(m_first->find);
    QCOMPARE(m_find->supportedFindFlags(), FindFlags(FindRegularExpression));
    QCOMPARE(candidates.size(), 0);
    delete m_first->find;
}

void tst_CurrentDocumentFind::removeConnectionsStopsFollowing()
{
    focus(m_first->inner);
    m_find->acceptCandidate();
    // From here on m_find keeps its last state: the first editor stays the candidate although the
    // focus moves to the second, and neither a signal from its support nor hiding its widget is
    // passed on.
    m_find->removeConnections();
    QSignalSpy candidates(m_find, &CurrentDocumentFind::candidateChanged);
    QSignalSpy changes(m_find, &CurrentDocumentFind::changed);
    focus(m_second->inner);
    QCOMPARE(candidates.size(), 0);
    QCOMPARE(m_find->candidate(), m_first->find.data());
    emit m_first->find->changed();
    m_first->widget->hide();
    QCOMPARE(changes.size(), 0);
}

QTEST_MAIN(tst_CurrentDocumentFind)

#include "tst_currentdocumentfind.moc"
