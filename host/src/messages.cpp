/*
 * Builds the French sentences shown for failures, refusals and the uninstallation, as plain
 * strings with no state kept between calls. errorText is the general path from an Error to text
 * and hands the two name problems to refusalText, whose wording is shorter because it stands
 * beside an item. removalReportText assembles a whole report, passing each failure through
 * removalFailureText and each list through section. The other functions fill one fixed sentence
 * with the values they are given.
 */
#include "messages.h"

#include <cstdio>

#include "platform/seam.h"

namespace hoopsweep {
namespace {

// A French headline followed by the system's own words, when it gave some.
std::string headline(const char* text, const Error& error) {
    // With the detail "disk error", "Accès refusé" becomes "Accès refusé (disk error)"; an empty
    // detail leaves no empty parentheses behind.
    std::string out = text;
    if (!error.detail.empty()) out += " (" + error.detail + ")";
    return out;
}

}  // namespace

// Each code decides which of `detail` and `item` it prints, so an Error must be filled to suit its
// code: NotInSelection shows only the item, AccessDenied only the detail, and ActionListDamaged
// both.
std::string errorText(const Error& error) {
    switch (error.code) {
        case ErrorCode::System:
            // Four cases: item "a.txt" with detail "disk error" gives "a.txt : disk error", either
            // one alone is shown by itself, and with neither the text is "Erreur inconnue", so the
            // result is never empty.
            if (error.detail.empty()) return error.item.empty() ? "Erreur inconnue" : error.item;
            return error.item.empty() ? error.detail : error.item + " : " + error.detail;
        case ErrorCode::NotInSelection: return "Ce fichier ne fait pas partie de la sélection en cours : " + error.item;
        case ErrorCode::ItemNotFound: return headline("Fichier introuvable", error);
        case ErrorCode::AccessDenied: return headline("Accès refusé", error);
        case ErrorCode::NoUsableBin: return headline("Aucune corbeille utilisable sur ce volume", error);
        case ErrorCode::ReadOnlyVolume: return headline("Volume en lecture seule", error);
        case ErrorCode::NotBinned: return headline("Impossible de mettre l'élément à la corbeille", error);
        case ErrorCode::BinRefusesItem:
            return "La Corbeille ne peut pas recevoir cet élément : il n'a pas été supprimé et reste à sa place.";
        case ErrorCode::ItemNotMoved: return "L'élément n'a pas été déplacé dans la Corbeille.";
        case ErrorCode::ItemInUse: return headline("L'élément est ouvert dans un autre programme", error);
        case ErrorCode::PathTooLong: return headline("Chemin trop long", error);
        case ErrorCode::BinFull: return headline("Pas assez de place dans la Corbeille pour cet élément", error);
        case ErrorCode::DestroyedNotBinned:
            return "Windows a supprimé cet élément définitivement au lieu de le mettre dans la Corbeille.";
        // The page puts these after "<name> n'a pas été remis en place : ".
        case ErrorCode::NotBinnedHere:
            return "Ce fichier n'a pas été envoyé à la corbeille pendant cette session : " + error.item;
        // This text and its neighbours start in lower case because they continue the page's
        // sentence after a colon.
        case ErrorCode::NameTaken: return "un élément du même nom occupe déjà sa place ; il reste dans la corbeille";
        case ErrorCode::GoneFromBin: return "il n'est plus dans la corbeille (vidée, ou restauré entre-temps)";
        case ErrorCode::OriginFolderGone: return "son dossier d'origine n'existe plus ; il reste dans la corbeille";
        case ErrorCode::OriginFolderReadOnly:
            return "son dossier d'origine est en lecture seule ; il reste dans la corbeille";
        case ErrorCode::NotRestored: return headline("il reste dans la corbeille", error);
        case ErrorCode::NameTooLong:
        // refusalText must keep a case of its own for both codes: its default would return the
        // bare detail, which may be empty.
        case ErrorCode::NameNotUtf8: return refusalText(error);
        case ErrorCode::NoWarmUpFolder: return "Dossier introuvable";
        case ErrorCode::WarmUpNotWritten:
            // The temporary string behind c_str() lives until the end of this statement, and
            // headline copies the text before then.
            return headline(("Impossible d'écrire dans « " + error.item + " »").c_str(), error);
        case ErrorCode::ActionListUnreadable: return "Thunar : " + error.item + " est illisible, laissé tel quel";
        case ErrorCode::ActionListDamaged:
            return "Thunar : " + error.item + " est endommagé, laissé tel quel (" + error.detail + ")";
        case ErrorCode::ActionListNotEdited:
            return "Thunar : " + error.item + " ne peut pas être modifié sans l'abîmer, laissé tel quel (" +
                   error.detail + ")";
        case ErrorCode::TrayIconNotCreated: return "Impossible de créer l'icône de notification";
        case ErrorCode::TrayIconExists: return "L'icône de la zone de notification existe déjà.";
        case ErrorCode::ProgramIconMissing: return "L'icône du programme est introuvable.";
        case ErrorCode::MenuItemUnknown: return "Cet élément du menu de notification n'existe pas.";
        case ErrorCode::WindowRefused: return headline("La fenêtre n'a pas pu être affichée", error);
        case ErrorCode::NotificationNotShown: return headline("La notification n'a pas pu être affichée", error);
    }
    // Reached only by a value outside the cases above. With no default label in the switch, a
    // compiler that checks enum switches can point out a newly added code that has no text.
    return error.detail;
}

std::string refusalText(const Error& error) {
    switch (error.code) {
        case ErrorCode::ItemNotFound: return "introuvable";
        case ErrorCode::AccessDenied: return "accès refusé";
        case ErrorCode::NameTooLong: return "nom trop long";
        case ErrorCode::NameNotUtf8: return "nom illisible (encodage invalide)";
        // Codes without a short wording here show the system's words alone. That suits the System
        // errors made during intake, which carry the file system's message as their detail; an
        // Error without detail gives an empty text.
        default: return error.detail;
    }
}

namespace {

std::string_view typeName(ArgumentType type) {
    switch (type) {
        case ArgumentType::Boolean: return "un booléen";
        case ArgumentType::Text: return "un texte";
        case ArgumentType::Number: return "un nombre";
    }
    // Needed for a value outside the enumerators, since control would otherwise run off the end.
    // The views returned here point to string literals, so they stay valid after the call.
    return "";
}

void section(std::string& out, std::string_view title, const std::vector<std::string>& items) {
    // An empty list drops its title as well, so the report has no heading with nothing under it.
    // The blank line comes before the title, which lets sections follow one another without the
    // caller adding separators.
    if (items.empty()) return;
    out += "\n";
    out += title;
    out += "\n";
    for (const std::string& item : items) out += "  - " + item + "\n";
}

}  // namespace

// For example, command "open", member "path" and type Text give "argument invalide pour open : «
// path » doit être un texte".
std::string badArgumentText(std::string_view command, std::string_view member, ArgumentType expected) {
    return "argument invalide pour " + std::string(command) + " : « " + std::string(member) + " » doit être " +
           std::string(typeName(expected));
}

std::string unknownCommandText(std::string_view command) { return "commande inconnue : " + std::string(command); }

std::string moreOptionsVerbDirections() { return "Clic droit -> Afficher d'autres options -> 'Dunk it 🏀'"; }

std::string removeDataQuestion(const std::vector<std::string>& folders) {
    std::string out = "Supprimer aussi les réglages de Hoopsweep et les données de sa page ?\n\n";
    // Each folder gets its own line, in the order given, between the question and the closing
    // reassurance.
    for (const std::string& folder : folders) out += folder + "\n";
    out += "\nVos fichiers ne sont pas concernés.";
    return out;
}

std::string unexpectedFailureText(std::string_view what) {
    return what.empty() ? "Erreur inattendue" : "Erreur inattendue (" + std::string(what) + ")";
}

// Three endings share one lead: no folder found at all (NoWarmUpFolder with an empty item), a
// named folder that does not exist (the same code with an item), and a failed write, which is also
// what any other code is reported as.
std::string warmUpNoticeText(const Error& error) {
    const std::string lead = "Hoopsweep est installé, mais ";
    // This test has to come first: the sentence built below quotes the item, and an empty one
    // would leave empty quotation marks.
    if (error.code == ErrorCode::NoWarmUpFolder && error.item.empty())
        return lead + "il n'a trouvé ni dossier Documents ni Bureau pour les fichiers d'échauffement.";
    const std::string where = "les fichiers d'échauffement n'ont pas pu être écrits dans « " + error.item + " »";
    if (error.code == ErrorCode::NoWarmUpFolder) return lead + where + " : ce dossier n'existe pas.";
    return lead + where + (error.detail.empty() ? "" : " (" + error.detail + ")") + ".";
}

// The item leads every line, without the "Thunar : " prefix that errorText puts before the same
// three list errors.
std::string removalFailureText(const Error& error) {
    switch (error.code) {
        case ErrorCode::ActionListUnreadable: return error.item + " : illisible, laissé tel quel";
        case ErrorCode::ActionListDamaged: return error.item + " : endommagé, laissé tel quel (" + error.detail + ")";
        case ErrorCode::ActionListNotEdited:
            return error.item + " : ne peut pas être modifié sans l'abîmer, laissé tel quel (" + error.detail + ")";
        default: return error.item + " : " + error.detail;
    }
}

std::string removalReportText(const RemovalReport& report) {
    std::string out;
    // One failure is enough to call the uninstallation incomplete, whatever was removed. "Rien à
    // supprimer" needs all three lists empty; a report that only kept modified items still says
    // the program is uninstalled.
    if (!report.failed.empty()) out = "Désinstallation incomplète de Hoopsweep.\n";
    else if (report.removed.empty() && report.kept.empty())
        out = "Rien à supprimer : Hoopsweep n'était pas installé pour cet utilisateur.\n";
    else out = "Hoopsweep est désinstallé.\n";
    section(out, "Supprimé :", report.removed);
    section(out, "Laissé en place (modifié depuis l'installation) :", report.kept);
    // Failures are turned into text first because section takes strings; their order is preserved.
    std::vector<std::string> failed;
    for (const Error& error : report.failed) failed.push_back(removalFailureText(error));
    section(out, "Non supprimé :", failed);
    // The closing line depends only on dataRemoved: the user's files are said to be kept either
    // way, the settings only when the data was not removed.
    out += report.dataRemoved ? "\nVos fichiers sont conservés.\n" : "\nLes réglages et vos fichiers sont conservés.\n";
    return out;
}

std::string editedListUnreadableText() { return "la liste modifiée ne se lit pas comme prévu"; }

std::string webViewMissingText(const std::string& detail) {
    std::string text =
        "Hoopsweep ne peut pas s'afficher : le composant Microsoft Edge WebView2 Runtime est introuvable ou "
        "n'a pas pu démarrer sur cet ordinateur.\n\nInstallez ou réparez « Microsoft Edge WebView2 Runtime », "
        "puis relancez Hoopsweep.";
    if (!detail.empty()) text += "\n\nDétail : " + detail;
    return text;
}

// Both variants end with a blank line, so further text can be appended directly.
std::string runningProgramQuitText(bool ended) {
    return ended ? "Hoopsweep était en cours d'exécution : il a quitté.\n\n"
                 : "Hoopsweep ne s'est pas arrêté ; la désinstallation a continué.\n\n";
}

std::string systemErrorCodeText(unsigned long code) {
    // The code is padded to eight hexadecimal digits: 5 becomes "0x00000005". A wider unsigned
    // long prints up to sixteen digits, which still fits the buffer, and snprintf would cut the
    // text rather than overrun it.
    char text[48];
    std::snprintf(text, sizeof text, "Erreur système 0x%08lX", code);
    return text;
}

}  // namespace hoopsweep
