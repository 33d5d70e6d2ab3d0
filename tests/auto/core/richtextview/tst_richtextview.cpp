/*
 * Uses a QLabel as the reference for the rich text view: both get the same text, font and size,
 * and their size hints and painted pixels must be equal. As the label is painted in the same run,
 * no stored pictures are needed and the fonts of the machine do not matter. One test goes through
 * texts and sizes, the other changes text and font on a view already in use.
 */
#include <core/editormanager/richtextview.h>

#include <QLabel>
#include <QtTest>

using Core::Internal::RichTextView;

namespace {

// Built like the empty editor area's text: sizes, a centred block, a table,
// a rule, code and entities.
const char welcomeLike[]
    = "<html><body style=\"color:#909090; font-size:14px\">"
      "<div align='center'>"
      "<div style=\"font-size:20px\">Open a document</div>"
      "<table><tr><td>"
      "<hr/>"
      "<div style=\"margin-top: 5px\">&bull; File > Open File or Project (Ctrl+O)</div>"
      "<div style=\"margin-left: 1em\">- type <code>f&lt;space&gt;&lt;filename&gt;</code> "
      "to open file from file system</div>"
      "<div style=\"margin-top: 5px\">&bull; Drag and drop files here</div>"
      "</td></tr></table>"
      "</div>"
      "</body></html>";

} // namespace

// The view must look and size itself as a label with the same rich text does.
class tst_RichTextView : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeALabel_data();
    void looksLikeALabel();
    void followsTextAndFont();
};

void tst_RichTextView::looksLikeALabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");

    QTest::newRow("rich, room around") << QString(welcomeLike) << QSize(900, 600);
    // Too small for the text, so wrapping and clipping have to agree as well.
    QTest::newRow("rich, narrower than the text") << QString(welcomeLike) << QSize(150, 90);
    QTest::newRow("rich, one line") << QString("<b>bold</b> and <i>not</i>") << QSize(300, 40);
}

void tst_RichTextView::looksLikeALabel()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);

    QLabel label;
    label.setText(text);
    RichTextView view;
    view.setText(text);
    QCOMPARE(view.text(), text);
    QCOMPARE(view.sizeHint(), label.sizeHint());
    QCOMPARE(view.minimumSizeHint(), label.minimumSizeHint());

    label.resize(size);
    view.resize(size);
    const QImage expected = label.grab().toImage();
    const QImage actual = view.grab().toImage();
    // Saves both pictures before the check below, which leaves the function on failure. With
    // auto-remove off, the folder outlives this block and the printed path can be opened after the
    // run.
    if (actual != expected) {
        QTemporaryDir keep;
        keep.setAutoRemove(false);
        expected.save(keep.filePath("label.png"));
        actual.save(keep.filePath("view.png"));
        qInfo("picture: %s", qPrintable(keep.filePath("view.png")));
    }
    QVERIFY(actual == expected);
}

void tst_RichTextView::followsTextAndFont()
{
    RichTextView view;
    view.setText("<b>short</b>");
    const QSize shortHint = view.sizeHint();
    view.setText("<b>a good deal longer</b>");
    // Fails if the view keeps the size hint worked out for the first text.
    QVERIFY(view.sizeHint().width() > shortHint.width());

    QFont larger = view.font();
    larger.setPixelSize(40);
    // The view gets the font after its text, the label before it. Equal results show that the view
    // lays out its existing text again when the font changes.
    view.setFont(larger);
    QLabel label;
    label.setFont(larger);
    label.setText(view.text());
    QCOMPARE(view.sizeHint(), label.sizeHint());
    view.resize(400, 100);
    label.resize(400, 100);
    QVERIFY(view.grab().toImage() == label.grab().toImage());
}

QTEST_MAIN(tst_RichTextView)

#include "tst_richtextview.moc"
