#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTextCodec;
QT_END_NAMESPACE

namespace TextEditor {

class TextDocument;

namespace Internal {

class CodecListWidget;

// Asks for a text encoding of a document and whether to reload the file with
// it or to save the document in it; exec() returns a Result.
class CodecSelector : public QDialog
{
    Q_OBJECT

public:
    enum Result { Cancel = 0, Reload = 1, Save = 2 };

    CodecSelector(QWidget *parent, TextDocument *document);
    ~CodecSelector() override;

    QTextCodec *selectedCodec() const;

private slots:
    void updateButtons();
    void buttonClicked(QAbstractButton *button);

private:
    bool confirmLossySave();

    bool m_hasDecodingError = false;
    bool m_isModified = false;
    QLabel *m_label = nullptr;
    CodecListWidget *m_listWidget = nullptr;
    QDialogButtonBox *m_dialogButtonBox = nullptr;
    QPushButton *m_reloadButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    TextDocument *m_document = nullptr;
};

} // namespace Internal
} // namespace TextEditor
