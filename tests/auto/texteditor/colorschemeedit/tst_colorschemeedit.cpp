/*
 * Drives a ColorSchemeEdit through its own controls and checks the scheme it returns, the state of
 * those controls and the data of its list model. Tests do not affect each other, because init()
 * builds a new widget with the same descriptions and scheme and cleanup() deletes it. A test picks
 * rows with select(), clicks or sets a child found by object name, then reads the outcome through
 * formatOf() or m_edit->scheme(). Where a click opens the colour dialog, answerColorDialog() has
 * to be called first, since the modal dialog holds up the click until it is closed.
 */
#include <texteditor/colorschemeedit.h>

#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace TextEditor;
using TextEditor::Internal::ColorSchemeEdit;

namespace {

// Used both in the scheme and in the palette checks: the list is expected to paint its base in the
// background of row 0.
const QColor textBackground("#101010");

// An entry's position is its row in the list, and the tests use the numbers directly: 0 text, 1
// keyword, 2 search result, 3 comment. Inserting or reordering entries shifts them all.
FormatDescriptions fixtureDescriptions()
{
    return {
        FormatDescription(C_TEXT, "Text", "Plain text."),
        FormatDescription(C_KEYWORD, "Keyword", "Keywords.", QColor(Qt::blue)),
        FormatDescription(C_SEARCH_RESULT, "Search Result", "Found text.",
                          FormatDescription::ShowBackgroundControl),
        FormatDescription(C_COMMENT, "Comment", "Comments.", QColor(Qt::darkGreen)),
    };
}

// Builds a new scheme on each call, so the result also serves as the expected value after the
// widget's scheme was edited. The rows cover different cases: text has both colours, the keyword a
// foreground and bold, the search result just a background, the comment no colours but a wave
// underline.
ColorScheme fixtureScheme()
{
    ColorScheme scheme;
    scheme.setDisplayName("Fixture");
    scheme.setFormatFor(C_TEXT, Format(QColor("#eeeeee"), textBackground));
    Format keyword(QColor("#0000ff"), QColor());
    keyword.setBold(true);
    scheme.setFormatFor(C_KEYWORD, keyword);
    scheme.setFormatFor(C_SEARCH_RESULT, Format(QColor(), QColor("#ffff00")));
    Format comment{QColor(), QColor()};
    comment.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    scheme.setFormatFor(C_COMMENT, comment);
    return scheme;
}

// Answers the next colour dialog with a colour, or cancels it.
void answerColorDialog(const QColor &color)
{
    // Captured by value, because the handler runs after this function has returned.
    TestLib::onNextModalDialog([color](QDialog *dialog) {
        auto colorDialog = qobject_cast<QColorDialog *>(dialog);
        // A dialog of another type is rejected as well, so it closes instead of keeping the test
        // waiting.
        if (!colorDialog || !color.isValid())
            return dialog->reject();
        // Accepting picks the dialog's current colour, so that must be set beforehand.
        colorDialog->setCurrentColor(color);
        colorDialog->accept();
    });
}

} // namespace

class tst_ColorSchemeEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void underlineStyleItems();
    void backgroundOfSeveralRows_data();
    void backgroundOfSeveralRows();
    void cancelledDialogChangesNothing();
    void eraseButtonsFollowCurrentRow();
    void readOnlyDisablesControls();
    void controlsFollowDescription();
    void rowDataAndRowZeroChange();
    void previewFontRedrawsEveryRow();
    void refreshDoesNotWriteBack();
    void boldAndItalicForEverySelectedRow();
    void unknownUnderlineStyleSelectsNothing();

private:
    // Looks up a control by type and object name at any depth below the widget. The strings must
    // match the object names set there; a mismatch yields null.
    template <typename T>
    T *child(const char *name) const
    {
        return m_edit->findChild<T *>(QLatin1String(name));
    }
    QListView *list() const { return child<QListView>("itemList"); }
    void select(const QList<int> &rows, int current);
    // Fetches the scheme anew on each call, so it reflects the edits made so far.
    Format formatOf(TextStyle style) const { return m_edit->scheme().formatFor(style); }

    ColorSchemeEdit *m_edit = nullptr;
};

// Runs before each test function. The widget must be shown, because isVisible() is false for
// children of a hidden window and controlsFollowDescription() relies on it.
void tst_ColorSchemeEdit::init()
{
    m_edit = new ColorSchemeEdit;
    m_edit->setDescriptions(fixtureDescriptions());
    m_edit->setScheme(fixtureScheme());
    m_edit->show();
}

// Runs after each test function, even a failed one, so no widget is carried over into the next
// test.
void tst_ColorSchemeEdit::cleanup()
{
    delete m_edit;
    m_edit = nullptr;
}

// Makes one row current and selects it together with the given rows. The current row is selected
// even if the list lacks it: select({}, 1) selects just row 1, while select({1, 3}, 1) selects
// both with row 1 current. The difference matters, because the controls show the current row but
// edits go to the selected ones.
void tst_ColorSchemeEdit::select(const QList<int> &rows, int current)
{
    QItemSelectionModel *selection = list()->selectionModel();
    // Comes first because ClearAndSelect drops the previous selection; after the loop it would
    // drop the added rows too.
    selection->setCurrentIndex(list()->model()->index(current, 0),
                               QItemSelectionModel::ClearAndSelect);
    for (int row : rows)
        selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
}

void tst_ColorSchemeEdit::underlineStyleItems()
{
    auto combo = child<QComboBox>("underlineComboBox");
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        data << combo->itemData(i).toInt();
    }
    QCOMPARE(texts, QStringList({"No Underline", "Single Underline", "Wave Underline",
                                 "Dot Underline", "Dash Underline", "Dash-Dot Underline",
                                 "Dash-Dot-Dot Underline"}));
    // The QTextCharFormat::UnderlineStyle values in item order, which is not numeric order: the
    // third item is WaveUnderline, 6, and the fifth is DashUnderline, 2.
    QCOMPARE(data, QList<int>({0, 1, 6, 3, 2, 4, 5}));

    // Each item sets its own style on the selected rows.
    // Downwards from the keyword's item, so that every step is a change.
    select({1, 3}, 1);
    // The current row 1 has no underline, so item 0 is shown although the selected row 3 has a
    // wave. Counting up from 0 would begin with no index change, hence no signal, and row 3 would
    // keep style 6 where 0 is expected.
    QCOMPARE(combo->currentIndex(), 0);
    for (int i = combo->count() - 1; i >= 0; --i) {
        combo->setCurrentIndex(i);
        QCOMPARE(int(formatOf(C_KEYWORD).underlineStyle()), data.at(i));
        QCOMPARE(int(formatOf(C_COMMENT).underlineStyle()), data.at(i));
        QCOMPARE(int(formatOf(C_TEXT).underlineStyle()), 0);
    }
}

// In both cases the last row, 3, becomes current. What differs is whether row 0 is among the
// selected ones, which decides if the list's base colour changes.
void tst_ColorSchemeEdit::backgroundOfSeveralRows_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("listBaseFollows");

    QTest::newRow("with-text-row") << QList<int>({0, 1, 3}) << true;
    QTest::newRow("without-text-row") << QList<int>({1, 3}) << false;
}

void tst_ColorSchemeEdit::backgroundOfSeveralRows()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, listBaseFollows);

    const QColor picked("#336699");
    select(rows, rows.last());
    answerColorDialog(picked);
    child<QToolButton>("backgroundToolButton")->click();

    const FormatDescriptions descriptions = fixtureDescriptions();
    // Checks unselected rows as well: row 2 is in neither case and must keep its #ffff00.
    for (int row = 0; row < int(descriptions.size()); ++row) {
        const QColor background = formatOf(descriptions[size_t(row)].id()).background();
        const QColor before = fixtureScheme().formatFor(descriptions[size_t(row)].id()).background();
        QCOMPARE(background, rows.contains(row) ? picked : before);
    }
    QCOMPARE(list()->palette().color(QPalette::Base),
             listBaseFollows ? picked : textBackground);
    // Checked on its own because a palette stores colours per group, and setting one group would
    // leave the list looking different once its window loses focus.
    QCOMPARE(list()->palette().color(QPalette::Inactive, QPalette::Base),
             listBaseFollows ? picked : textBackground);
    QCOMPARE(child<QToolButton>("backgroundToolButton")->styleSheet(),
             QString("border: 2px solid black; border-radius: 2px; background:#336699"));
}

void tst_ColorSchemeEdit::cancelledDialogChangesNothing()
{
    select({1}, 1);
    const QString styleSheet = child<QToolButton>("foregroundToolButton")->styleSheet();
    // An invalid colour makes the handler cancel the dialog.
    answerColorDialog(QColor());
    child<QToolButton>("foregroundToolButton")->click();
    // Compares the whole scheme, so a stray write to a row other than the selected one is caught
    // too.
    QVERIFY(m_edit->scheme() == fixtureScheme());
    QCOMPARE(child<QToolButton>("foregroundToolButton")->styleSheet(), styleSheet);
}

void tst_ColorSchemeEdit::eraseButtonsFollowCurrentRow()
{
    auto eraseFore = child<QToolButton>("eraseForegroundToolButton");
    auto eraseBack = child<QToolButton>("eraseBackgroundToolButton");
    auto foreButton = child<QToolButton>("foregroundToolButton");

    // Row 0 is the base of all others: its colours are never erased.
    QCOMPARE(list()->currentIndex().row(), 0);
    QVERIFY(!eraseFore->isEnabled());
    QVERIFY(!eraseBack->isEnabled());

    select({}, 1);
    QVERIFY(eraseFore->isEnabled());
    QVERIFY(!eraseBack->isEnabled()); // the keyword has no background of its own

    // Choosing a colour enables erasing whatever the row.
    select({}, 0);
    answerColorDialog(QColor("#123456"));
    foreButton->click();
    QVERIFY(eraseFore->isEnabled());
    QCOMPARE(formatOf(C_TEXT).foreground(), QColor("#123456"));

    // Erasing goes by the selection and disables the button.
    select({1}, 1);
    eraseFore->click();
    QVERIFY(!eraseFore->isEnabled());
    QVERIFY(!formatOf(C_KEYWORD).foreground().isValid());
    // A dotted border without a background stands for a colour that is not set; a set one has a
    // solid border.
    QCOMPARE(foreButton->styleSheet(), QString("border: 2px dotted black; border-radius: 2px;"));
    QCOMPARE(list()->palette().color(QPalette::Base), textBackground);

    // Leaving row 1 and coming back makes the button's state be worked out again from the scheme,
    // where the keyword now has no foreground.
    select({}, 0);
    select({}, 1);
    QVERIFY(!eraseFore->isEnabled());
}

void tst_ColorSchemeEdit::readOnlyDisablesControls()
{
    select({}, 1);
    m_edit->setReadOnly(true);
    for (const char *name : {"foregroundLabel", "backgroundLabel"})
        QVERIFY2(!child<QLabel>(name)->isEnabled(), name);
    for (const char *name : {"foregroundToolButton", "backgroundToolButton",
                             "eraseForegroundToolButton", "eraseBackgroundToolButton",
                             "underlineColorToolButton", "eraseUnderlineColorToolButton"})
        QVERIFY2(!child<QToolButton>(name)->isEnabled(), name);
    QVERIFY(!child<QCheckBox>("boldCheckBox")->isEnabled());
    QVERIFY(!child<QCheckBox>("italicCheckBox")->isEnabled());
    QVERIFY(!child<QComboBox>("underlineComboBox")->isEnabled());
    // The underline label and the list stay enabled, so rows can still be looked through while
    // read-only.
    QVERIFY(child<QLabel>("underlineLabel")->isEnabled());
    QVERIFY(list()->isEnabled());
    // A row made current while read-only keeps its erase buttons off.
    select({}, 2);
    QVERIFY(!child<QToolButton>("eraseBackgroundToolButton")->isEnabled());
    select({}, 1);
    QVERIFY(!child<QToolButton>("eraseForegroundToolButton")->isEnabled());

    m_edit->setReadOnly(false);
    QVERIFY(child<QToolButton>("foregroundToolButton")->isEnabled());
    QVERIFY(child<QCheckBox>("boldCheckBox")->isEnabled());
}

void tst_ColorSchemeEdit::controlsFollowDescription()
{
    select({}, 2); // background only
    QVERIFY(child<QToolButton>("backgroundToolButton")->isVisible());
    for (const char *name : {"foregroundToolButton", "eraseForegroundToolButton",
                             "underlineColorToolButton", "eraseUnderlineColorToolButton"})
        QVERIFY2(!child<QToolButton>(name)->isVisible(), name);
    QVERIFY(!child<QLabel>("foregroundLabel")->isVisible());
    QVERIFY(!child<QLabel>("underlineLabel")->isVisible());
    QVERIFY(!child<QComboBox>("underlineComboBox")->isVisible());
    QVERIFY(!child<QCheckBox>("boldCheckBox")->isVisible());

    // The comment's description names no control flags, so the full set is shown again after the
    // background-only row.
    select({}, 3);
    QVERIFY(child<QLabel>("underlineLabel")->isVisible());
    QCOMPARE(child<QComboBox>("underlineComboBox")->currentText(), QString("Wave Underline"));
    QVERIFY(child<QCheckBox>("boldCheckBox")->isVisible());
}

void tst_ColorSchemeEdit::rowDataAndRowZeroChange()
{
    QAbstractItemModel *model = list()->model();
    QFont preview("Monospace", 13);
    m_edit->setPreviewFont(preview);

    const QModelIndex keyword = model->index(1, 0);
    QCOMPARE(keyword.data().toString(), QString("Keyword"));
    QCOMPARE(keyword.data(Qt::ToolTipRole).toString(), QString("Keywords."));
    const QFont keywordFont = keyword.data(Qt::FontRole).value<QFont>();
    QCOMPARE(keywordFont.family(), preview.family());
    QCOMPARE(keywordFont.pointSize(), 13);
    // On the 0 to 99 weight scale 75 is QFont::Bold, and the 50 expected for the comment is
    // QFont::Normal.
    QCOMPARE(keywordFont.weight(), 75);
    QVERIFY(!keywordFont.underline());
    QVERIFY(!keyword.data(Qt::BackgroundRole).isValid());
    QCOMPARE(model->index(3, 0).data(Qt::FontRole).value<QFont>().weight(), 50);
    // QFont knows underlining just as on or off, so the wave style shows up as a plain true.
    QVERIFY(model->index(3, 0).data(Qt::FontRole).value<QFont>().underline());
    // Without a foreground of its own a row is drawn in the text's.
    QCOMPARE(model->index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor("#eeeeee"));

    // Created after setPreviewFont(), which emits dataChanged itself and would upset the counts.
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    select({}, 0);
    answerColorDialog(QColor("#abcdef"));
    child<QToolButton>("foregroundToolButton")->click();
    // One signal has to span rows 0 to 3, since rows without a foreground of their own are drawn
    // in row 0's. The count also shows that changing the selection emits nothing.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), model->rowCount() - 1);
    QCOMPARE(model->index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor("#abcdef"));

    changes.clear();
    select({}, 1);
    child<QToolButton>("eraseForegroundToolButton")->click();
    QCOMPARE(changes.count(), 1);
    // No other row draws on the keyword's colours, so the range is row 1 alone.
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 1);
}

void tst_ColorSchemeEdit::previewFontRedrawsEveryRow()
{
    QSignalSpy changed(list()->model(), &QAbstractItemModel::dataChanged);
    m_edit->setPreviewFont(QFont("Monospace", 17));
    QVERIFY(!changed.isEmpty());
    // More than one signal is tolerated; the last must span the whole list, rows 0 to 3.
    const auto args = changed.last();
    QCOMPARE(args.at(0).toModelIndex().row(), 0);
    QCOMPARE(args.at(1).toModelIndex().row(), list()->model()->rowCount() - 1);
    const QFont keywordFont = list()->model()->index(1, 0).data(Qt::FontRole).value<QFont>();
    QCOMPARE(keywordFont.pointSize(), 17);
    // The new font replaces family and size, while bold still comes from the row's format.
    QVERIFY(keywordFont.bold());
}

void tst_ColorSchemeEdit::refreshDoesNotWriteBack()
{
    // Showing row 1 checks the bold box and showing row 3 unchecks it again. If such updates were
    // taken for user input, they would be written into the rows just visited and the comparison
    // below would fail.
    select({}, 1); // bold
    select({}, 3); // not bold, underlined
    select({}, 0);
    QVERIFY(m_edit->scheme() == fixtureScheme());
}

void tst_ColorSchemeEdit::boldAndItalicForEverySelectedRow()
{
    // Row 0 is current, so the bold box is unchecked when italic is clicked. Rows 0 and 1 then get
    // italic on and bold off; row 3 is not selected and stays as it was.
    select({0, 1}, 0);
    child<QCheckBox>("italicCheckBox")->click();
    // Both boxes are written: the keyword loses its bold to row 0's state.
    QVERIFY(formatOf(C_TEXT).italic());
    QVERIFY(formatOf(C_KEYWORD).italic());
    QVERIFY(!formatOf(C_KEYWORD).bold());
    QVERIFY(!formatOf(C_COMMENT).italic());
}

void tst_ColorSchemeEdit::unknownUnderlineStyleSelectsNothing()
{
    ColorScheme scheme = fixtureScheme();
    // SpellCheckUnderline is a valid style without an item in the combo box, so the box has
    // nothing to select and shows index -1. Displaying it must not replace the stored style.
    scheme.formatFor(C_COMMENT).setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_edit->setScheme(scheme);
    select({}, 3);
    QCOMPARE(child<QComboBox>("underlineComboBox")->currentIndex(), -1);
    QVERIFY(m_edit->scheme() == scheme);
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and has no
// header.
QTEST_MAIN(tst_ColorSchemeEdit)

#include "tst_colorschemeedit.moc"
