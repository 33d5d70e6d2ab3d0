#pragma once

#include "abi.h"

#include <QWidget>

namespace ProjectExplorer {

namespace Internal { class AbiWidgetPrivate; }

// Chooses an ABI: one of a given list, or a custom one composed part by part.
class AbiWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AbiWidget(QWidget *parent = nullptr);
    ~AbiWidget() override;

    void setAbis(const QList<Abi> &abiList, const Abi &current);

    QList<Abi> supportedAbis() const;
    bool isCustomAbi() const;
    Abi currentAbi() const;

signals:
    void abiChanged();

private slots:
    void osChanged();
    void modeChanged();
    void customAbiChanged();

private:
    void setCustomAbi(const Abi &abi);

    Internal::AbiWidgetPrivate *const d;
};

} // namespace ProjectExplorer
