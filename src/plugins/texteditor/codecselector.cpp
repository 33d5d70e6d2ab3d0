/*
 * Lets the user pick a codec for a document and reports the decision as the dialog's result; the
 * reload or save itself is not done here. The constructor fills the list, narrowed by the
 * undecodable sample if there is one. From then on selection changes run updateButtons() and
 * button clicks run buttonClicked(), which asks for confirmation before a lossy save. All of them
 * get the codec from selectedCodec(), which reads it back from the row's text.
 */
#include "codecselector.h"

#include "codeclistwidget.h"
#include "textdocument.h"

#include <utils/textfileformat.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextCodec>
#include <QVBoxLayout>

#include <algorithm>

namespace TextEditor::Internal {

// Written by itemText() and searched for by selectedCodec(), so both have to use the same string.
static const QLatin1String aliasSeparator(" / ");

// Non-negative MIB numbers first, each group ascending.
static QList<int> orderedMibs()
{
    QList<int> mibs = QTextCodec::availableMibs();
    std::sort(mibs.begin(), mibs.end());
    const auto firstNonNegative = std::lower_bound(mibs.begin(), mibs.end(), 0);
    // The binary search needs the sorted order. For example -5, -1, 3, 106 becomes 3, 106, -5, -1.
    std::rotate(mibs.begin(), firstNonNegative, mibs.end());
    return mibs;
}

// A codec fits an undecodable file when re-encoding what it decoded gives
// back the end of the raw bytes; up to 4 leading bytes may get lost, as a
// multi-byte sequence cut at the sample's start does.
static bool fitsSample(QTextCodec *codec, const QByteArray &sample)
{
    const QByteArray back = Utils::TextFileFormat::encode(codec, codec->toUnicode(sample));
    const int minSize = qMin(back.size(), sample.size());
    // With a 1000 byte sample, 998 bytes back are enough if they equal the sample's last 998,
    // while 995 are too few.
    return minSize >= sample.size() - 4 && sample.right(minSize) == back.right(minSize);
}

static QString itemText(const QTextCodec *codec)
{
    QString text = QString::fromLatin1(codec->name());
    for (const QByteArray &alias : codec->aliases()) {
        text += aliasSeparator;
        text += QString::fromLatin1(alias);
    }
    return text;
}

CodecSelector::CodecSelector(QWidget *parent, TextDocument *document)
    : QDialog(parent)
    , m_hasDecodingError(document->hasDecodingError())
    , m_isModified(document->isModified())
    , m_document(document)
{
    const QByteArray sample = m_hasDecodingError ? document->decodingErrorSample() : QByteArray();

    setWindowTitle(tr("Text Encoding"));
    m_label = new QLabel(this);
    const QString likely = m_hasDecodingError
            ? QLatin1Char('\n') + tr("The following encodings are likely to fit:")
            : QString();
    // Plain text, so that markup characters in a file name show literally.
    m_label->setTextFormat(Qt::PlainText);
    // Both arguments go in with one call, so a "%2" inside the file name is not taken for a
    // placeholder.
    m_label->setText(tr("Select encoding for \"%1\".%2")
                         .arg(document->filePath().fileName(), likely));

    m_listWidget = new CodecListWidget(this);
    // Double click, not a single click, picks an encoding.
    m_listWidget->setProperty("ActivationMode", false);

    QStringList encodings;
    int currentRow = -1;
    for (const int mib : orderedMibs()) {
        QTextCodec *codec = QTextCodec::codecForMib(mib);
        // An empty sample filters nothing, so without a decoding error every available codec is
        // listed.
        if (!codec || (!sample.isEmpty() && !fitsSample(codec, sample)))
            continue;
        // The size before appending is the index of the row about to be added. If the document's
        // own codec was filtered out, it stays -1 and no row is preselected.
        if (codec == document->codec())
            currentRow = encodings.size();
        encodings.append(itemText(codec));
    }
    m_listWidget->addItems(encodings);
    if (currentRow >= 0)
        m_listWidget->setCurrentRow(currentRow);
    // Connected after the preselection, because updateButtons() uses the two buttons created
    // below.
    connect(m_listWidget, &QListWidget::itemSelectionChanged, this, &CodecSelector::updateButtons);

    m_dialogButtonBox = new QDialogButtonBox(this);
    m_reloadButton = m_dialogButtonBox->addButton(tr("Reload with Encoding"),
                                                  QDialogButtonBox::DestructiveRole);
    m_saveButton = m_dialogButtonBox->addButton(tr("Save with Encoding"),
                                                QDialogButtonBox::DestructiveRole);
    m_dialogButtonBox->addButton(QDialogButtonBox::Cancel);
    connect(m_dialogButtonBox, &QDialogButtonBox::clicked, this, &CodecSelector::buttonClicked);
    // Activating a row acts as a click on the reload button, which does nothing while that button
    // is disabled.
    connect(m_listWidget, &QAbstractItemView::activated, m_reloadButton, &QAbstractButton::click);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_listWidget);
    layout->addWidget(m_dialogButtonBox);

    // Sets the initial state, as the preselection above did not trigger the slot.
    updateButtons();
}

CodecSelector::~CodecSelector() = default;

QTextCodec *CodecSelector::selectedCodec() const
{
    const QListWidgetItem *item = m_listWidget->currentItem();
    // An item can be current without being selected; only a selected one counts.
    if (!item || !item->isSelected())
        return nullptr;
    const QString text = item->text();
    // "ISO-8859-1 / latin1" is cut at index 10. Without aliases indexOf() gives -1, and left(-1)
    // returns the whole text.
    const QString name = text.left(text.indexOf(aliasSeparator));
    return QTextCodec::codecForName(name.toLatin1());
}

void CodecSelector::updateButtons()
{
    const bool hasCodec = selectedCodec() != nullptr;
    // Reloading would drop unsaved changes, and saving after a decoding error would write text
    // that was not read correctly.
    m_reloadButton->setEnabled(!m_isModified && hasCodec);
    m_saveButton->setEnabled(!m_hasDecodingError && hasCodec);
}

void CodecSelector::buttonClicked(QAbstractButton *button)
{
    // Declining the warning closes the whole dialog as cancelled instead of returning to the list.
    if (button == m_saveButton)
        done(confirmLossySave() ? Save : Cancel);
    else if (button == m_reloadButton)
        done(Reload);
    else
        done(Cancel);
}

// The codec would silently write substitutes for what it cannot encode.
bool CodecSelector::confirmLossySave()
{
    const QTextCodec *codec = selectedCodec();
    // A save writes the file text, which keeps the no-break spaces plainText() turns into spaces.
    if (!codec || codec->canEncode(TextDocument::fileText(m_document->document())))
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Text Encoding"),
                    tr("The encoding \"%1\" cannot represent every character of \"%2\". "
                       "Saving loses the characters it cannot encode.")
                        .arg(QString::fromLatin1(codec->name()),
                             m_document->filePath().fileName()),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    // Enter must not confirm the loss by accident.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

} // namespace TextEditor::Internal
