#pragma once

#include <core/editormanager/ieditor.h>

#include <QPointer>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QToolBar;
QT_END_NAMESPACE

namespace BinEditor {

class BinEditorWidget;

namespace Internal {

class BinEditorDocument;

// A hex editor on one file: the widget, its document and an address field.
// It owns the widget, which owns the document.
class BinEditor : public Core::IEditor
{
    Q_OBJECT

public:
    explicit BinEditor(BinEditorWidget *widget);
    ~BinEditor() override;

    Core::IDocument *document() override;
    QWidget *toolBar() override;
    Core::IEditor *duplicate() override;
    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    int currentLine() const override;
    int currentColumn() const override;
    void gotoLine(int line, int column = 0, bool centerLine = true) override;
    bool isDesignModePreferred() const override;

    QLineEdit *addressEdit() const { return m_addressEdit; }

private slots:
    void updateCursorPosition(int position);
    void jumpToAddress();

private:
    BinEditorWidget *editorWidget() const;

    BinEditorDocument *m_document;
    QPointer<QToolBar> m_toolBar;
    QLineEdit *m_addressEdit;
};

} // namespace Internal
} // namespace BinEditor
