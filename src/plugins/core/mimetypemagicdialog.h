#pragma once

#include <utils/mimetypes/mimemagicrule_p.h>

#include <QDialog>
#include <QMetaType>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
QT_END_NAMESPACE

namespace Core::Internal {

// One magic rule with its priority, as the MIME page lists and edits it.
class MagicData
{
public:
    // A string rule matching one blank at offset 0, priority 0.
    MagicData();
    MagicData(const Utils::Internal::MimeMagicRule &rule, int priority);

    bool operator==(const MagicData &other) const;
    bool operator!=(const MagicData &other) const { return !(*this == other); }

    // The mask as the user enters it: empty for a string rule whose mask
    // lets every bit through, since that is what "no mask" turns into.
    static QByteArray maskForDisplay(const Utils::Internal::MimeMagicRule &rule);

    Utils::Internal::MimeMagicRule rule;
    int priority = 0;
};

// Edits one magic rule; OK closes only once the rule is valid.
class MimeTypeMagicDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MimeTypeMagicDialog(QWidget *parent = nullptr);

    void fillFromMagicData(const MagicData &data);
    MagicData resultMagicData() const;

private:
    void buildForm();
    void setRangeWidgetsEnabled(bool enabled);
    void applyRecommendedValues();
    void onUseRecommendedToggled(bool checked);
    void acceptIfValid();
    Utils::Internal::MimeMagicRule buildRule(QString *errorMessage = nullptr) const;

    QLabel *m_informationLabel = nullptr;
    QLineEdit *m_valueLineEdit = nullptr;
    QComboBox *m_typeSelector = nullptr;
    QLineEdit *m_maskLineEdit = nullptr;
    QGroupBox *m_useRecommendedGroupBox = nullptr;
    QLabel *m_startRangeLabel = nullptr;
    QSpinBox *m_startRangeSpinBox = nullptr;
    QLabel *m_endRangeLabel = nullptr;
    QSpinBox *m_endRangeSpinBox = nullptr;
    QLabel *m_priorityLabel = nullptr;
    QSpinBox *m_prioritySpinBox = nullptr;
    QLabel *m_noteLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;

    int m_customRangeStart = 0;
    int m_customRangeEnd = 0;
    int m_customPriority = 50;
};

} // namespace Core::Internal

Q_DECLARE_METATYPE(Core::Internal::MagicData)
