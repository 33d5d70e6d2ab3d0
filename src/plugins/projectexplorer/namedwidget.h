#pragma once

#include <QString>
#include <QWidget>

namespace ProjectExplorer {

// A widget the build settings panel stacks under a title of its own.
class NamedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NamedWidget(QWidget *parent = nullptr);

    QString displayName() const;
    void setDisplayName(const QString &displayName);

signals:
    void displayNameChanged(const QString &);

private:
    QString m_displayName;
};

} // namespace ProjectExplorer
