#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QListWidgetItem;
QT_END_NAMESPACE

namespace Help::Internal {

// Help > Documentation: adds and removes help files. Nothing reaches the
// collection before apply(), which unregisters before it registers, so a
// file can replace another one of the same namespace.
class DocSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit DocSettingsPage(QObject *parent = nullptr);
    ~DocSettingsPage() override;

    // Builds the list afresh from the help manager; edits of an earlier,
    // cancelled opening are forgotten.
    QWidget *widget() override;
    void apply() override;
    void finish() override;

    bool eventFilter(QObject *object, QEvent *event) override;

private slots:
    void addDocumentation();
    void removeDocumentation();

private:
    struct Form;

    void removeItems(const QList<QListWidgetItem *> &items);
    void addDocumentationItem(const QString &nameSpace, const QString &fileName,
                              bool userManaged);

    std::unique_ptr<Form> m_ui;
    QPointer<QWidget> m_widget;
    QString m_lastDialogFolder;
    QHash<QString, QString> m_pendingRegistrations;   // namespace -> cleaned path
    QHash<QString, bool> m_userManagedFlags;          // namespace -> added by the user
    QMultiHash<QString, QString> m_pendingUnregistrations;
};

} // namespace Help::Internal
