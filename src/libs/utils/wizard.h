#pragma once

#include "utils_global.h"

#include <QSet>
#include <QVariantHash>
#include <QWizard>

namespace Utils {

class WizardProgress;
class WizardProgressItem;
class WizardPrivate;

// Base of the wizard dialogs: keeps a progress graph in step with the pages,
// shows it in the side panel and records the names of registered fields.
class ORBELIN_UTILS_EXPORT Wizard : public QWizard
{
    Q_OBJECT
    Q_PROPERTY(bool automaticProgressCreationEnabled READ automaticProgressCreationEnabled
               WRITE setAutomaticProgressCreationEnabled)

public:
    explicit Wizard(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Wizard() override;

    bool automaticProgressCreationEnabled() const;
    void setAutomaticProgressCreationEnabled(bool enabled);

    WizardProgress *wizardProgress() const;

    bool hasField(const QString &name) const;
    void addFieldName(const QString &name);
    QSet<QString> fieldNames() const;

    virtual QVariantHash fieldValues();
    virtual QString valueText(const QVariant &value);
    virtual QString evaluatedText(const QVariant &value);

    void showFieldValues();

    // The rich text table that showFieldValues() shows.
    QString fieldValuesHtml();

protected:
    bool event(QEvent *event) override;

private:
    void pageAdded(int pageId);
    void pageRemoved(int pageId);
    void neighbourItems(int pageId, WizardProgressItem **prevItem,
                        WizardProgressItem **nextItem) const;

    WizardPrivate *d;
    Q_DISABLE_COPY(Wizard)
};

} // namespace Utils
