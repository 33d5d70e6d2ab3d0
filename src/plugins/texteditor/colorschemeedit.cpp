/*
 * Shows the styles of a colour scheme in a list and edits the selected ones through buttons, check
 * boxes and a combo box. The editor owns the descriptions and the scheme; the list model only
 * points at them, so each edit changes the scheme first and then tells the model which rows to
 * redraw. A change of the current row refreshes the controls from that row's format, with the
 * signals of the check boxes and the combo box blocked so that showing a value is not taken for an
 * edit. The editing slots do nothing while m_curItem is -1. Row 0 is treated as the text style,
 * whose colours stand in for those other rows lack.
 */
#include "colorschemeedit.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSpacerItem>
#include <QToolButton>

namespace TextEditor::Internal {

// Names the translation context outright because the free functions and Form have no tr() of their
// own. Without a translation the source text comes back.
static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::ColorSchemeEdit", text);
}

// A set colour gives a solid border and a fill such as background:#ff0000; an unset one gives a
// dotted border and no fill, which keeps "no colour" apart from black or white.
static QString colorButtonStyleSheet(const QColor &color)
{
    if (color.isValid())
        return QLatin1String("border: 2px solid black; border-radius: 2px; background:")
               + color.name();
    return QLatin1String("border: 2px dotted black; border-radius: 2px;");
}

// The styles of the descriptions, each drawn in its own look. Owns neither
// the descriptions nor the scheme: both belong to the editor.
class FormatsModel : public QAbstractListModel
{
public:
    explicit FormatsModel(QObject *parent)
        : QAbstractListModel(parent)
    {}
    ~FormatsModel() override = default;

    // The pointer is kept, so the descriptions must outlive their use here. The reset makes views
    // drop their indexes, since the row count may differ.
    void setDescriptions(const FormatDescriptions *descriptions)
    {
        beginResetModel();
        m_descriptions = descriptions;
        endResetModel();
    }

    // Emits nothing by itself: the caller follows with notifyFormatChanged on row 0 to have the
    // rows redrawn.
    void setScheme(const ColorScheme *scheme) { m_scheme = scheme; }

    // A new font can change the row height, so the layout signals make views measure again and the
    // data signal makes them repaint.
    void setPreviewFont(const QFont &font)
    {
        emit layoutAboutToBeChanged();
        m_previewFont = font;
        emit layoutChanged();
        notifyFormatChanged(index(0));
    }

    // List rows have no children, hence 0 for a valid parent. With no descriptions set the model
    // is simply empty.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_descriptions ? 0 : int(m_descriptions->size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_descriptions || !m_scheme || index.row() < 0 || index.row() >= rowCount())
            return QVariant();
        const FormatDescription &description = m_descriptions->at(size_t(index.row()));
        // The scheme is const here, so a style it lacks yields a default format and drawing never
        // adds an entry.
        const Format format = m_scheme->formatFor(description.id());
        switch (role) {
        case Qt::DisplayRole:
            return description.displayName();
        case Qt::ToolTipRole:
            return description.tooltipText();
        case Qt::FontRole: {
            QFont font = m_previewFont;
            font.setWeight(format.bold() ? QFont::Bold : QFont::Normal);
            font.setItalic(format.italic());
            font.setUnderline(format.underlineStyle() != QTextCharFormat::NoUnderline);
            return font;
        }
        // Without a background of its own a row returns nothing, and the list's base colour shows,
        // which setItemListBackground takes from the text style.
        case Qt::BackgroundRole:
            if (format.background().isValid())
                return format.background();
            return QVariant();
        // A row without its own foreground borrows the text style's, so it stays readable on the
        // list's background.
        case Qt::ForegroundRole:
            if (format.foreground().isValid())
                return format.foreground();
            return m_scheme->formatFor(C_TEXT).foreground();
        }
        return QVariant();
    }

    // The text style's look shows through every other row.
    void notifyFormatChanged(const QModelIndex &i)
    {
        if (!m_descriptions)
            return;
        // With 30 rows, a change of row 0 announces rows 0 to 29, while a change of row 7
        // announces row 7 alone.
        if (i.row() == 0)
            emit dataChanged(i, index(rowCount() - 1));
        else
            emit dataChanged(i, i);
    }

private:
    const FormatDescriptions *m_descriptions = nullptr;
    const ColorScheme *m_scheme = nullptr;
    QFont m_previewFont;
};

// Holds plain pointers to the controls. The widget passed to setupUi is their Qt parent and
// deletes them, so Form needs no clean-up; the pointers are null until setupUi has run.
struct ColorSchemeEdit::Form
{
    void setupUi(QWidget *widget);

    QListView *itemList = nullptr;
    QLabel *foregroundLabel = nullptr;
    QToolButton *foregroundToolButton = nullptr;
    QToolButton *eraseForegroundToolButton = nullptr;
    QLabel *backgroundLabel = nullptr;
    QToolButton *backgroundToolButton = nullptr;
    QToolButton *eraseBackgroundToolButton = nullptr;
    QCheckBox *boldCheckBox = nullptr;
    QCheckBox *italicCheckBox = nullptr;
    QLabel *underlineLabel = nullptr;
    QToolButton *underlineColorToolButton = nullptr;
    QToolButton *eraseUnderlineColorToolButton = nullptr;
    QComboBox *underlineComboBox = nullptr;
};

static QToolButton *newToolButton(QWidget *parent, const char *name)
{
    auto button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

static QToolButton *newEraseButton(QWidget *parent, const char *name)
{
    QToolButton *button = newToolButton(parent, name);
    button->setText(QLatin1String("x"));
    button->setArrowType(Qt::LeftArrow);
    return button;
}

// The row is created without a parent; adding it to the grid with addLayout hands over its
// ownership.
static QHBoxLayout *buttonRow(const char *name, QToolButton *button, QToolButton *erase)
{
    auto row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addWidget(button);
    row->addWidget(erase);
    return row;
}

static QLabel *newLabel(QWidget *parent, const char *name, const char *text)
{
    auto label = new QLabel(formText(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Lays out a grid of three columns: the list fills column 0 over rows 0 to 5, and the controls
// take columns 1 and 2 of rows 0 to 4. It has to run before any other use of the pointers in Form.
void ColorSchemeEdit::Form::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("TextEditor__Internal__ColorSchemeEdit"));
    widget->resize(435, 210);
    auto gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QLatin1String("gridLayout"));

    itemList = new QListView(widget);
    itemList->setObjectName(QLatin1String("itemList"));
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The controls have a stretch of 0, so extra width goes to the list.
    listPolicy.setHorizontalStretch(1);
    itemList->setSizePolicy(listPolicy);
    // Extended selection is what lets one edit reach several styles, through selectedRows in
    // editSelectedFormats.
    itemList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one item and use its size for all, which fits here because rows differ
    // in weight and slant but share one preview font.
    itemList->setUniformItemSizes(true);
    gridLayout->addWidget(itemList, 0, 0, 6, 1);

    foregroundLabel = newLabel(widget, "foregroundLabel", "Foreground:");
    foregroundToolButton = newToolButton(widget, "foregroundToolButton");
    eraseForegroundToolButton = newEraseButton(widget, "eraseForegroundToolButton");
    eraseForegroundToolButton->setToolTip(formText("Erase foreground."));
    gridLayout->addWidget(foregroundLabel, 0, 1);
    gridLayout->addLayout(buttonRow("horizontalLayout_3", foregroundToolButton,
                                    eraseForegroundToolButton), 0, 2);

    backgroundLabel = newLabel(widget, "backgroundLabel", "Background:");
    backgroundToolButton = newToolButton(widget, "backgroundToolButton");
    eraseBackgroundToolButton = newEraseButton(widget, "eraseBackgroundToolButton");
    eraseBackgroundToolButton->setToolTip(formText("Erase background."));
    gridLayout->addWidget(backgroundLabel, 1, 1);
    gridLayout->addLayout(buttonRow("horizontalLayout", backgroundToolButton,
                                    eraseBackgroundToolButton), 1, 2);

    boldCheckBox = new QCheckBox(formText("Bold"), widget);
    boldCheckBox->setObjectName(QLatin1String("boldCheckBox"));
    italicCheckBox = new QCheckBox(formText("Italic"), widget);
    italicCheckBox->setObjectName(QLatin1String("italicCheckBox"));
    gridLayout->addWidget(boldCheckBox, 2, 1);
    gridLayout->addWidget(italicCheckBox, 2, 2);

    underlineLabel = newLabel(widget, "underlineLabel", "Underline:");
    underlineColorToolButton = newToolButton(widget, "underlineColorToolButton");
    eraseUnderlineColorToolButton = newEraseButton(widget, "eraseUnderlineColorToolButton");
    gridLayout->addWidget(underlineLabel, 3, 1);
    gridLayout->addLayout(buttonRow("horizontalLayout_2", underlineColorToolButton,
                                    eraseUnderlineColorToolButton), 3, 2);

    underlineComboBox = new QComboBox(widget);
    underlineComboBox->setObjectName(QLatin1String("underlineComboBox"));
    gridLayout->addWidget(underlineComboBox, 4, 1, 1, 2);

    // The expanding spacer in row 5 takes the spare height and keeps the controls together at the
    // top.
    gridLayout->addItem(new QSpacerItem(20, 83, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        5, 2);

    // Each call places its second widget right after its first, so the chain must be built in this
    // order.
    QWidget::setTabOrder(itemList, backgroundToolButton);
    QWidget::setTabOrder(backgroundToolButton, eraseBackgroundToolButton);
    QWidget::setTabOrder(eraseBackgroundToolButton, boldCheckBox);
    QWidget::setTabOrder(boldCheckBox, italicCheckBox);
}

ColorSchemeEdit::ColorSchemeEdit(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Form)
    , m_formatsModel(new FormatsModel(this))
{
    m_ui->setupUi(this);
    m_ui->itemList->setModel(m_formatsModel);

    // Each entry carries its enumeration value as item data. Reading and showing a style go
    // through that value, so the entries can be reordered or translated freely.
    const struct {
        const char *text;
        QTextCharFormat::UnderlineStyle style;
    } underlineStyles[] = {
        {"No Underline", QTextCharFormat::NoUnderline},
        {"Single Underline", QTextCharFormat::SingleUnderline},
        {"Wave Underline", QTextCharFormat::WaveUnderline},
        {"Dot Underline", QTextCharFormat::DotLine},
        {"Dash Underline", QTextCharFormat::DashUnderline},
        {"Dash-Dot Underline", QTextCharFormat::DashDotLine},
        {"Dash-Dot-Dot Underline", QTextCharFormat::DashDotDotLine},
    };
    // Filled before currentIndexChanged is connected, because adding the first item to an empty
    // combo box makes it current and emits that signal.
    for (const auto &entry : underlineStyles)
        m_ui->underlineComboBox->addItem(formText(entry.text), int(entry.style));

    // Must follow setModel, which gives the view a new selection model; a connection made to an
    // earlier one would not see the row changes.
    connect(m_ui->itemList->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &ColorSchemeEdit::currentItemChanged);
    connect(m_ui->foregroundToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::changeForeColor);
    connect(m_ui->backgroundToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::changeBackColor);
    connect(m_ui->eraseBackgroundToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::eraseBackColor);
    connect(m_ui->eraseForegroundToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::eraseForeColor);
    connect(m_ui->boldCheckBox, &QAbstractButton::toggled,
            this, &ColorSchemeEdit::checkCheckBoxes);
    connect(m_ui->italicCheckBox, &QAbstractButton::toggled,
            this, &ColorSchemeEdit::checkCheckBoxes);
    connect(m_ui->underlineColorToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::changeUnderlineColor);
    connect(m_ui->eraseUnderlineColorToolButton, &QAbstractButton::clicked,
            this, &ColorSchemeEdit::eraseUnderlineColor);
    connect(m_ui->underlineComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ColorSchemeEdit::changeUnderlineStyle);
}

// Defined here, where Form is a complete type, because unique_ptr needs that to delete it.
ColorSchemeEdit::~ColorSchemeEdit() = default;

void ColorSchemeEdit::setDescriptions(const FormatDescriptions &descriptions)
{
    m_descriptions = descriptions;
    // An old row number means nothing for the new descriptions. With -1 the editing slots return
    // early until a row becomes current.
    m_curItem = -1;
    m_formatsModel->setDescriptions(&m_descriptions);
    // Making row 0 current runs currentItemChanged, which sets m_curItem and fills the controls.
    // With no descriptions m_curItem stays at -1.
    if (!m_descriptions.empty())
        m_ui->itemList->setCurrentIndex(m_formatsModel->index(0));
}

void ColorSchemeEdit::setPreviewFont(const QFont &font)
{
    m_formatsModel->setPreviewFont(font);
}

// Takes a copy, so edits reach the caller only through scheme(). May be called before
// setDescriptions: notifyFormatChanged and updateControls then return without doing anything.
void ColorSchemeEdit::setScheme(const ColorScheme &scheme)
{
    m_scheme = scheme;
    m_formatsModel->setScheme(&m_scheme);
    m_formatsModel->notifyFormatChanged(m_formatsModel->index(0));
    // qAsConst selects the formatFor that returns a value. The other overload would add an entry
    // for a missing text style, and the copy would no longer equal the scheme it was made from.
    setItemListBackground(qAsConst(m_scheme).formatFor(C_TEXT).background());
    updateControls();
}

void ColorSchemeEdit::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;

    // The label of the underline and the list stay usable to look around.
    const QList<QWidget *> controls = {
        m_ui->foregroundLabel, m_ui->foregroundToolButton, m_ui->backgroundLabel,
        m_ui->backgroundToolButton, m_ui->eraseBackgroundToolButton,
        m_ui->eraseForegroundToolButton, m_ui->boldCheckBox, m_ui->italicCheckBox,
        m_ui->underlineColorToolButton, m_ui->eraseUnderlineColorToolButton,
        m_ui->underlineComboBox};
    for (QWidget *control : controls)
        control->setEnabled(!readOnly);
}

// Clearing the current index gives an invalid one; it is ignored, and the controls go on showing
// the last row.
void ColorSchemeEdit::currentItemChanged(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_curItem = index.row();
    updateControls();
}

void ColorSchemeEdit::updateControls()
{
    if (m_curItem < 0)
        return;
    const Format format = currentFormat();
    updateColorControls(m_ui->foregroundLabel, m_ui->foregroundToolButton,
                        m_ui->eraseForegroundToolButton,
                        FormatDescription::ShowForegroundControl, format.foreground());
    updateColorControls(m_ui->backgroundLabel, m_ui->backgroundToolButton,
                        m_ui->eraseBackgroundToolButton,
                        FormatDescription::ShowBackgroundControl, format.background());
    updateFontControls();
    updateUnderlineControls();
}

// Read without adding a missing style to the scheme.
Format ColorSchemeEdit::currentFormat() const
{
    // Needs a current row: size_t(-1) would be a huge index, far past the end of the descriptions.
    return m_scheme.formatFor(m_descriptions[size_t(m_curItem)].id());
}

// A refresh leaves erasing disabled for row 0, the style others fall back on: row 0 with a valid
// colour gives false, row 3 with the same colour gives true unless read-only. The read-only test
// is needed here because a refresh sets the erase buttons' state anew on every row change, while
// the other controls keep theirs.
bool ColorSchemeEdit::eraseEnabled(const QColor &color) const
{
    return !m_readOnly && m_curItem > 0 && color.isValid();
}

// Shared by the foreground, background and underline controls. The description decides whether
// they appear at all, the colour only how the button looks and whether it can be erased.
void ColorSchemeEdit::updateColorControls(QLabel *label, QToolButton *button,
                                          QToolButton *eraseButton,
                                          FormatDescription::ShowControls control,
                                          const QColor &color)
{
    const bool shown = m_descriptions[size_t(m_curItem)].showControl(control);
    label->setVisible(shown);
    button->setVisible(shown);
    eraseButton->setVisible(shown);
    button->setStyleSheet(colorButtonStyleSheet(color));
    eraseButton->setEnabled(eraseEnabled(color));
}

void ColorSchemeEdit::updateFontControls()
{
    const FormatDescription &description = m_descriptions[size_t(m_curItem)];
    const Format format = currentFormat();
    // Showing another style's state must not write it into this one.
    const QSignalBlocker boldBlocker(m_ui->boldCheckBox);
    // Both boxes need a blocker: checkCheckBoxes writes bold and italic together, so a signal from
    // either one would overwrite both in every selected style.
    const QSignalBlocker italicBlocker(m_ui->italicCheckBox);
    const bool shown = description.showControl(FormatDescription::ShowFontControls);
    m_ui->boldCheckBox->setVisible(shown);
    m_ui->italicCheckBox->setVisible(shown);
    m_ui->boldCheckBox->setChecked(format.bold());
    m_ui->italicCheckBox->setChecked(format.italic());
}

void ColorSchemeEdit::updateUnderlineControls()
{
    const Format format = currentFormat();
    const QSignalBlocker blocker(m_ui->underlineComboBox);
    updateColorControls(m_ui->underlineLabel, m_ui->underlineColorToolButton,
                        m_ui->eraseUnderlineColorToolButton,
                        FormatDescription::ShowUnderlineControl, format.underlineColor());
    m_ui->underlineComboBox->setVisible(
        m_descriptions[size_t(m_curItem)].showControl(FormatDescription::ShowUnderlineControl));
    // Finds the entry by its stored value: WaveUnderline gives index 2. A style without an entry
    // gives -1, which leaves the box with nothing selected. The blocker above keeps this from
    // reaching changeUnderlineStyle.
    m_ui->underlineComboBox->setCurrentIndex(
        m_ui->underlineComboBox->findData(int(format.underlineStyle()), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ColorSchemeEdit::setItemListBackground(const QColor &color)
{
    // Starts from the application's palette, so only the base colour differs and earlier calls
    // leave no trace.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, color);
    m_ui->itemList->setPalette(palette);
}

template <typename Edit>
void ColorSchemeEdit::editSelectedFormats(Edit edit)
{
    // Works on the selection, not on m_curItem: the controls show the current row, yet rows 2, 5
    // and 6 all change when they are selected, and nothing changes when no row is.
    const QModelIndexList rows = m_ui->itemList->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        const TextStyle style = m_descriptions[size_t(index.row())].id();
        // This formatFor returns a reference into the scheme and adds a default format for a
        // missing style, so an edit also creates the entry. The model is told afterwards, when the
        // new value is in place.
        edit(index.row(), m_scheme.formatFor(style));
        m_formatsModel->notifyFormatChanged(index);
    }
}

QColor ColorSchemeEdit::pickColor(const QColor &current, QToolButton *button,
                                  QToolButton *eraseButton)
{
    // The dialog blocks until it is closed. Cancelling returns an invalid colour, which leaves the
    // buttons alone and tells the caller to change nothing.
    const QColor color = QColorDialog::getColor(current, m_ui->boldCheckBox->window());
    if (color.isValid()) {
        button->setStyleSheet(colorButtonStyleSheet(color));
        eraseButton->setEnabled(true);
    }
    return color;
}

void ColorSchemeEdit::showErased(QToolButton *button, QToolButton *eraseButton)
{
    button->setStyleSheet(colorButtonStyleSheet(QColor()));
    eraseButton->setEnabled(false);
}

// The dialog opens with the current row's colour, and the chosen one then replaces the foreground
// of all selected styles.
void ColorSchemeEdit::changeForeColor()
{
    if (m_curItem == -1)
        return;
    const QColor color = pickColor(currentFormat().foreground(), m_ui->foregroundToolButton,
                                   m_ui->eraseForegroundToolButton);
    if (color.isValid())
        editSelectedFormats([&](int, Format &format) { format.setForeground(color); });
}

void ColorSchemeEdit::changeBackColor()
{
    if (m_curItem == -1)
        return;
    const QColor color = pickColor(currentFormat().background(), m_ui->backgroundToolButton,
                                   m_ui->eraseBackgroundToolButton);
    if (!color.isValid())
        return;
    // With rows 0 and 4 selected both formats get the colour, and row 0 also recolours the list,
    // so rows without a background follow.
    editSelectedFormats([&](int row, Format &format) {
        format.setBackground(color);
        // The text style's background is the list's own.
        if (row == 0)
            setItemListBackground(color);
    });
}

void ColorSchemeEdit::eraseBackColor()
{
    if (m_curItem == -1)
        return;
    showErased(m_ui->backgroundToolButton, m_ui->eraseBackgroundToolButton);
    // An invalid colour means unset: data() then returns no background for the row, and
    // ColorScheme::save writes no attribute.
    editSelectedFormats([](int, Format &format) { format.setBackground(QColor()); });
}

void ColorSchemeEdit::eraseForeColor()
{
    if (m_curItem == -1)
        return;
    showErased(m_ui->foregroundToolButton, m_ui->eraseForegroundToolButton);
    // Rows erased this way are drawn in the text style's foreground again, through the fallback in
    // data().
    editSelectedFormats([](int, Format &format) { format.setForeground(QColor()); });
}

// A click on either box writes both values, so all selected styles end up with the same bold and
// italic state, namely the one the boxes show.
void ColorSchemeEdit::checkCheckBoxes()
{
    if (m_curItem == -1)
        return;
    const bool bold = m_ui->boldCheckBox->isChecked();
    const bool italic = m_ui->italicCheckBox->isChecked();
    editSelectedFormats([&](int, Format &format) {
        format.setBold(bold);
        format.setItalic(italic);
    });
}

// Sets the colour alone. The list underlines a row by its underline style, so with No Underline
// the colour is stored but no line appears.
void ColorSchemeEdit::changeUnderlineColor()
{
    if (m_curItem == -1)
        return;
    const QColor color = pickColor(currentFormat().underlineColor(),
                                   m_ui->underlineColorToolButton,
                                   m_ui->eraseUnderlineColorToolButton);
    if (color.isValid())
        editSelectedFormats([&](int, Format &format) { format.setUnderlineColor(color); });
}

void ColorSchemeEdit::eraseUnderlineColor()
{
    if (m_curItem == -1)
        return;
    showErased(m_ui->underlineColorToolButton, m_ui->eraseUnderlineColorToolButton);
    editSelectedFormats([](int, Format &format) { format.setUnderlineColor(QColor()); });
}

void ColorSchemeEdit::changeUnderlineStyle(int comboIndex)
{
    if (m_curItem == -1)
        return;
    // Turns the entry into its stored value: index 3 gives DotLine. Index -1 has no data, and
    // toInt then gives 0, which is NoUnderline.
    const auto style = QTextCharFormat::UnderlineStyle(
        m_ui->underlineComboBox->itemData(comboIndex, Qt::UserRole).toInt());
    editSelectedFormats([style](int, Format &format) { format.setUnderlineStyle(style); });
}

} // namespace TextEditor::Internal
