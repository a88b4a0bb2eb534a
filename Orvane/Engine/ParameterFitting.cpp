#include "ParameterFitting.h"
#include "CParameterChoices.h"
#include "Documents/CDocument.h"
#include "EngineSupport.h"
#include "Host/CPluginClass.h"
#include "Parameters/CParameters.h"
#include "Parameters/CProfile.h"
#include "Parameters/ParameterValue.h"
#include "Plugin/CPluginBase.h"
#include <QVariant>

namespace {

// Why the phone did not keep the value asked for: the range it takes, or that it does not offer the value.
QString Reason(const CParameter* parameter, const QString& asked, const QString& phone)
{
    QString min;
    QString max;
    if (ParameterValue::Bounds(parameter, min, max))
        return Message("id_param_phone_range").arg(phone, min, max);
    if (parameter->mType == CParameter::ENUM_TYPE)
        return Message("id_param_phone_lacks").arg(phone, asked);
    return Message("id_param_phone_lacks").arg(phone, parameter->mName);
}

// One fitting of a set: what to lay over the file, and the source, if the set is fitted to one.
struct CFitting
{
    CPluginBase* converter;
    CParameters* parameters;
    const CParameterChoices::Values& chosen;
    // Null: the set is not fitted to a source.
    CDocument* document;
    // The chosen values, as the phone fitted them, go back over the source's own: they were chosen for it.
    bool keepChosen;
};

// The set as its file declares it with the chosen values laid over it, the profile filters (apply 0, then, with
// the phone, 1), then the document filter. Returns the chosen values as the profile filters left them.
CParameterChoices::Values Fit(const CFitting& fitting, CProfile* profile, bool withPhone)
{
    CParameters* parameters = fitting.parameters;
    parameters->RestoreDeclared();
    CParameterChoices::Overlay(*parameters, fitting.chosen);
    if (fitting.converter) {
        fitting.converter->FilterParametersWithProfile(parameters, nullptr, 0);
        if (withPhone)
            fitting.converter->FilterParametersWithProfile(parameters, profile, 1);
    }
    const CParameterChoices::Values fitted = CParameterChoices::AsFitted(*parameters, fitting.chosen);
    if (fitting.converter && fitting.document) {
        fitting.converter->FilterParametersWithDocument(parameters, fitting.document);
        if (fitting.keepChosen)
            CParameterChoices::Overlay(*parameters, fitted);
    }
    return fitted;
}

// The fitting with the phone; changes (when given) receives each value it gives otherwise than the same fitting
// without the phone, in name order. The fitting without the phone runs first, on the set itself, so that the set
// ends as the phone's.
CParameterChoices::Values FitNamingChanges(const CFitting& fitting, CProfile* profile, QList<CPhoneChange>* changes)
{
    if (!changes)
        return Fit(fitting, profile, true);
    Fit(fitting, profile, false);
    const QMap<QString, CParameter*>& map = fitting.parameters->GetParameterMap();
    QList<QVariant> asked;
    asked.reserve(map.size());
    for (const CParameter* parameter : map)
        asked.append(ParameterValue::Of(parameter));
    const CParameterChoices::Values fitted = Fit(fitting, profile, true);
    changes->clear();
    const QString phone = profile ? profile->GetMobileName() : QString();
    int i = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
        const CParameter* parameter = it.value();
        const QVariant used = ParameterValue::Of(parameter);
        if (used == asked.at(i))
            continue;
        const QString askedText = ParameterValue::Text(parameter, asked.at(i));
        changes->append(
            {it.key(), askedText, ParameterValue::Text(parameter, used), Reason(parameter, askedText, phone)});
    }
    return fitted;
}

} // namespace

QList<CPhoneChange> ParameterFitting::FitForRun(CPluginBase* converter, CParameters* parameters, CProfile* profile,
                                                CDocument* document)
{
    QList<CPhoneChange> changes;
    const CParameterChoices::Values none;
    if (parameters)
        FitNamingChanges({converter, parameters, none, document, false}, profile, &changes);
    return changes;
}

QString ParameterFitting::LogLines(const QList<CPhoneChange>& changes)
{
    QString lines;
    for (const CPhoneChange& change : changes)
        lines += Message("id_param_changed_for_phone").arg(change.mName, change.mUsed, change.mAsked, change.mReason)
                 + QLatin1Char('\n');
    return lines;
}

CParameters* ParameterFitting::WorkingSet(const CPluginClass* record)
{
    if (!record)
        return nullptr;
    return record->GetUserParameters() ? record->GetUserParameters() : record->GetDefaultParameters();
}

CParameters* ParameterFitting::PrepareWorkingSet(CPluginClass* record, CParameterChoices& choices, CProfile* profile,
                                                 CDocument* document, QList<CPhoneChange>* changes)
{
    CParameters* parameters = WorkingSet(record);
    if (!parameters)
        return nullptr;
    choices.Attach(parameters);
    choices.NoteEdits(*parameters);
    // A parameter file's values are the user's choice: no source replaces them.
    CDocument* source = parameters == record->GetUserParameters() ? nullptr : document;
    // The choices made for this source stay over its own values; a new source's own values replace them.
    const bool sameSource = source && source->GetName() == choices.GetSource();
    // The file with the choices laid over it, fitted to the phone as the command line fits a parameter file: a
    // number the phone does not take becomes the nearest it takes, a choice it lacks its default. The choice
    // itself is kept for a phone that allows it.
    const CParameterChoices::Values fitted = FitNamingChanges(
        {record->GetConverter(), parameters, choices.GetChosen(), source, sameSource}, profile, changes);
    // Without a source the choices still belong to the source they were made for, should it come back (a phone
    // change closes it).
    if (!source) {
        choices.Remember(*parameters, choices.GetSource());
        return parameters;
    }
    if (!sameSource)
        choices.DropReplaced(*parameters, fitted);
    choices.Remember(*parameters, source->GetName());
    return parameters;
}
