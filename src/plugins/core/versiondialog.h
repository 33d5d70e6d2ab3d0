#pragma once

#include <QDialog>

namespace Core {
namespace Internal {

// The about box.
class VersionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VersionDialog(QWidget *parent);

    // The rich text shown beside the logo.
    static QString aboutText(const QStringList &additionalInformation);

    bool event(QEvent *event) override;
};

} // namespace Internal
} // namespace Core
