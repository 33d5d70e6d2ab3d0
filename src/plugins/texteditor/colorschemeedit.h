#pragma once

#include "colorscheme.h"
#include "formatdescription.h"

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QModelIndex;
class QToolButton;
QT_END_NAMESPACE

namespace TextEditor::Internal {

class FormatsModel;

// Edits a copy of one colour scheme, style by style; a change applies to
// every selected style. Read-only mode only disables the controls.
class ColorSchemeEdit : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSchemeEdit(QWidget *parent = nullptr);
    ~ColorSchemeEdit() override;

    void setDescriptions(const FormatDescriptions &descriptions);
    void setPreviewFont(const QFont &font);
    void setScheme(const ColorScheme &scheme);
    const ColorScheme &scheme() const { return m_scheme; }
    void setReadOnly(bool readOnly);

private slots:
    void currentItemChanged(const QModelIndex &index);
    void changeForeColor();
    void changeBackColor();
    void eraseBackColor();
    void eraseForeColor();
    void checkCheckBoxes();
    void changeUnderlineColor();
    void eraseUnderlineColor();
    void changeUnderlineStyle(int comboIndex);

private:
    struct Form;

    // The refreshes read the current row: callers make sure there is one.
    void updateControls();
    void updateColorControls(QLabel *label, QToolButton *button, QToolButton *eraseButton,
                             FormatDescription::ShowControls control, const QColor &color);
    void updateFontControls();
    void updateUnderlineControls();
    // Asks for a colour; a chosen one is shown on the button and may be erased.
    QColor pickColor(const QColor &current, QToolButton *button, QToolButton *eraseButton);
    void showErased(QToolButton *button, QToolButton *eraseButton);
    void setItemListBackground(const QColor &color);
    Format currentFormat() const;
    bool eraseEnabled(const QColor &color) const;
    // Runs the edit on the format of every selected style and announces it.
    template <typename Edit>
    void editSelectedFormats(Edit edit);

    FormatDescriptions m_descriptions;
    ColorScheme m_scheme;
    int m_curItem = -1;
    std::unique_ptr<Form> m_ui;
    FormatsModel *m_formatsModel = nullptr;
    bool m_readOnly = false;
};

} // namespace TextEditor::Internal
