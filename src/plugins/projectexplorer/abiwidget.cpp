/*
 * Lets the user take an ABI from a list or compose one from five part boxes, and keeps each ABI's
 * text form as item data of the ABI box. Entry 0 there is the custom ABI, and entry i + 1 is list
 * element i. Choosing an entry runs modeChanged() and setCustomAbi(), which show its parts;
 * editing a part ends in customAbiChanged(), which rebuilds entry 0. Blocking the widget's signals
 * does not stop its slots, so customAbiChanged() checks for it and leaves entry 0 alone while the
 * boxes are being set by code.
 */
#include "abiwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

// Holds bare pointers; the boxes are children of the widget, which deletes them.
class AbiWidgetPrivate
{
public:
    // After clear() the index is -1, which counts as not custom.
    bool isCustom() const { return abiComboBox->currentIndex() == 0; }

    QComboBox *abiComboBox;
    QComboBox *architectureComboBox;
    QComboBox *osComboBox;
    QComboBox *osFlavorComboBox;
    QComboBox *binaryFormatComboBox;
    QComboBox *wordWidthComboBox;
};

} // namespace Internal

// One entry per value up to the unknown one, which is selected; the entry
// index equals the value.
template <typename Enum>
static void fillWithValues(QComboBox *box, Enum unknown)
{
    // The unknown value must be the enum's last, and the values must run from 0 without gaps.
    // UnknownFormat is 4, so the format box gets entries 0 to 4 and starts on 4.
    for (int i = 0; i <= static_cast<int>(unknown); ++i)
        box->addItem(Abi::toString(static_cast<Enum>(i)), i);
    box->setCurrentIndex(static_cast<int>(unknown));
}

static void selectData(QComboBox *box, int value)
{
    const int index = box->findData(value);
    // findData() gives -1 for a value without an entry. Setting that index would clear the
    // selection, so the old one stays.
    if (index >= 0)
        box->setCurrentIndex(index);
}

static void addSeparator(QHBoxLayout *layout, QWidget *parent)
{
    auto separator = new QLabel(QLatin1String("-"), parent);
    separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(separator);
}

AbiWidget::AbiWidget(QWidget *parent) :
    QWidget(parent),
    d(new Internal::AbiWidgetPrivate)
{
    // The ABI box above the part boxes: in one row beside a form label the six
    // boxes would not fit a settings page.
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto partsLayout = new QHBoxLayout;
    partsLayout->setContentsMargins(0, 0, 0, 0);
    partsLayout->setSpacing(2);

    // Each box is filled before it is followed, so filling changes nothing.
    const auto follow = [this](QComboBox *box, void (AbiWidget::*slot)()) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    };
    // The part boxes share the row's width and may show less than their longest entry.
    const auto partBox = [this, partsLayout](bool separated) {
        if (separated)
            addSeparator(partsLayout, this);
        auto box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
        box->setMinimumContentsLength(3);
        partsLayout->addWidget(box, 1);
        return box;
    };

    d->abiComboBox = new QComboBox(this);
    d->abiComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    d->abiComboBox->setMinimumContentsLength(4);
    layout->addWidget(d->abiComboBox, 1);
    layout->addLayout(partsLayout);
    follow(d->abiComboBox, &AbiWidget::modeChanged);

    d->architectureComboBox = partBox(false);
    fillWithValues(d->architectureComboBox, Abi::UnknownArchitecture);
    follow(d->architectureComboBox, &AbiWidget::customAbiChanged);

    d->osComboBox = partBox(true);
    fillWithValues(d->osComboBox, Abi::UnknownOS);
    follow(d->osComboBox, &AbiWidget::osChanged);

    d->osFlavorComboBox = partBox(true);
    follow(d->osFlavorComboBox, &AbiWidget::customAbiChanged);

    d->binaryFormatComboBox = partBox(true);
    fillWithValues(d->binaryFormatComboBox, Abi::UnknownFormat);
    follow(d->binaryFormatComboBox, &AbiWidget::customAbiChanged);

    d->wordWidthComboBox = partBox(true);
    for (int width : {32, 64, 0})
        d->wordWidthComboBox->addItem(Abi::toString(width), width);
    // Index 2 is width 0, the unknown one. Index and value differ in this box, so it is read and
    // set through its item data.
    d->wordWidthComboBox->setCurrentIndex(2);
    follow(d->wordWidthComboBox, &AbiWidget::customAbiChanged);

    // The flavour box is still empty at this point; this call fills it by way of setCustomAbi()
    // and osChanged().
    setAbis(QList<Abi>(), Abi::hostAbi());
}

AbiWidget::~AbiWidget()
{
    delete d;
}

// Sends no abiChanged(), as the widget's signals stay blocked throughout, though the ABI box still
// triggers modeChanged() on the way. With the list A, B and current B, the box holds custom, A, B
// and ends on index 2.
void AbiWidget::setAbis(const QList<Abi> &abiList, const Abi &current)
{
    const bool wasBlocked = blockSignals(true);
    d->abiComboBox->clear();

    Abi defaultAbi = current;
    if (defaultAbi.isNull())
        defaultAbi = abiList.isEmpty() ? Abi::hostAbi() : abiList.first();

    d->abiComboBox->addItem(tr("<custom>"), defaultAbi.toString());
    d->abiComboBox->setCurrentIndex(0);

    for (int i = 0; i < abiList.count(); ++i) {
        const QString abiString = abiList.at(i).toString();
        d->abiComboBox->addItem(abiString, abiString);
        if (abiList.at(i) == current)
            d->abiComboBox->setCurrentIndex(i + 1);
    }

    d->abiComboBox->setVisible(!abiList.isEmpty());
    if (d->isCustom()) {
        // Still being custom here means that current is not in the list. If it is not valid
        // either, the first listed ABI is taken, at index 1.
        if (current.isValid() || abiList.isEmpty())
            setCustomAbi(current);
        else
            d->abiComboBox->setCurrentIndex(1);
    }

    modeChanged();
    blockSignals(wasBlocked);
}

QList<Abi> AbiWidget::supportedAbis() const
{
    QList<Abi> result;
    // Starts at 1 to leave out the custom entry.
    for (int i = 1; i < d->abiComboBox->count(); ++i)
        result << Abi(d->abiComboBox->itemData(i).toString());
    return result;
}

bool AbiWidget::isCustomAbi() const
{
    return d->isCustom();
}

Abi AbiWidget::currentAbi() const
{
    return Abi(d->abiComboBox->itemData(d->abiComboBox->currentIndex()).toString());
}

void AbiWidget::osChanged()
{
    // Without the block, clear() and the first addItem() would run customAbiChanged() on a
    // half-filled box. It is called once at the end instead.
    const bool wasBlocked = d->osFlavorComboBox->blockSignals(true);
    d->osFlavorComboBox->clear();
    const auto os = static_cast<Abi::OS>(d->osComboBox->itemData(d->osComboBox->currentIndex()).toInt());
    for (const Abi::OSFlavor flavor : Abi::flavorsForOs(os))
        d->osFlavorComboBox->addItem(Abi::toString(flavor), static_cast<int>(flavor));
    d->osFlavorComboBox->setCurrentIndex(0);
    d->osFlavorComboBox->blockSignals(wasBlocked);
    customAbiChanged();
}

void AbiWidget::modeChanged()
{
    const bool customMode = d->isCustom();
    d->architectureComboBox->setEnabled(customMode);
    d->osComboBox->setEnabled(customMode);
    d->osFlavorComboBox->setEnabled(customMode);
    d->binaryFormatComboBox->setEnabled(customMode);
    d->wordWidthComboBox->setEnabled(customMode);

    // In custom mode this brings back the ABI stored in entry 0, so a composed ABI survives a
    // switch to a listed one and back.
    setCustomAbi(currentAbi());
}

void AbiWidget::customAbiChanged()
{
    if (signalsBlocked())
        return;

    // An OS without flavours leaves the box empty; its data would read as 0.
    const QVariant flavor = d->osFlavorComboBox->currentData();
    // Index equals value in the architecture, OS and format boxes only. Flavour and width come
    // from item data: width index 1, for instance, means 64.
    const Abi current(static_cast<Abi::Architecture>(d->architectureComboBox->currentIndex()),
                      static_cast<Abi::OS>(d->osComboBox->currentIndex()),
                      flavor.isValid() ? static_cast<Abi::OSFlavor>(flavor.toInt())
                                       : Abi::UnknownFlavor,
                      static_cast<Abi::BinaryFormat>(d->binaryFormatComboBox->currentIndex()),
                      static_cast<unsigned char>(d->wordWidthComboBox->currentData().toInt()));
    d->abiComboBox->setItemData(0, current.toString());

    emit abiChanged();
}

void AbiWidget::setCustomAbi(const Abi &current)
{
    const bool wasBlocked = blockSignals(true);
    d->architectureComboBox->setCurrentIndex(static_cast<int>(current.architecture()));
    d->osComboBox->setCurrentIndex(static_cast<int>(current.os()));
    // Called directly because setCurrentIndex() sends nothing when the OS stays the same, and the
    // flavours must be in place before one can be selected.
    osChanged();
    selectData(d->osFlavorComboBox, current.osFlavor());
    d->binaryFormatComboBox->setCurrentIndex(static_cast<int>(current.binaryFormat()));
    selectData(d->wordWidthComboBox, current.wordWidth());
    // A listed ABI is only displayed in the part boxes; entry 0 keeps the custom one.
    if (d->isCustom())
        d->abiComboBox->setItemData(0, current.toString());
    blockSignals(wasBlocked);

    emit abiChanged();
}

} // namespace ProjectExplorer
