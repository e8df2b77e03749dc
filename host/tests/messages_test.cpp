/*
 * Pins the French wording made from an Error, which carries a code and, where known, a detail and
 * a path. A table covers errorText, and separate checks cover removalFailureText and
 * unexpectedFailureText. Spaces, punctuation and accents count, since whole texts are compared.
 */
#include <gtest/gtest.h>

#include "messages.h"

using namespace hoopsweep;

// The page shows these texts as they are; each shell only names the failure.
TEST(Messages, EachFailureReadsAsThePageShowsIt) {
    // Each Error is filled in the order code, detail, path. Parts left out at the end are empty,
    // and {} skips the detail when only a path is given. Some codes have a path that their text
    // does not repeat, such as NameTaken.
    const struct {
        Error error;
        const char* text;
    } cases[] = {
        {{ErrorCode::System, "Accès refusé."}, "Accès refusé."},
        {{ErrorCode::System, "Not a directory", "/home/léa/.config/autostart"},
         "/home/léa/.config/autostart : Not a directory"},
        {{ErrorCode::System}, "Erreur inconnue"},
        {{ErrorCode::NotInSelection, {}, "/tmp/a.txt"},
         "Ce fichier ne fait pas partie de la sélection en cours : /tmp/a.txt"},
        {{ErrorCode::ItemNotFound}, "Fichier introuvable"},
        {{ErrorCode::ItemNotFound, "No such file"}, "Fichier introuvable (No such file)"},
        {{ErrorCode::AccessDenied, "Permission denied"}, "Accès refusé (Permission denied)"},
        {{ErrorCode::NoUsableBin, "x"}, "Aucune corbeille utilisable sur ce volume (x)"},
        {{ErrorCode::ReadOnlyVolume, "x"}, "Volume en lecture seule (x)"},
        {{ErrorCode::NotBinned, "x"}, "Impossible de mettre l'élément à la corbeille (x)"},
        {{ErrorCode::BinRefusesItem},
         "La Corbeille ne peut pas recevoir cet élément : il n'a pas été supprimé et reste à sa place."},
        {{ErrorCode::ItemNotMoved}, "L'élément n'a pas été déplacé dans la Corbeille."},
        {{ErrorCode::DestroyedNotBinned},
         "Windows a supprimé cet élément définitivement au lieu de le mettre dans la Corbeille."},
        {{ErrorCode::NotBinnedHere, {}, "/tmp/a.txt"},
         "Ce fichier n'a pas été envoyé à la corbeille pendant cette session : /tmp/a.txt"},
        {{ErrorCode::NameTaken, {}, "/tmp/a.txt"},
         "un élément du même nom occupe déjà sa place ; il reste dans la corbeille"},
        {{ErrorCode::GoneFromBin}, "il n'est plus dans la corbeille (vidée, ou restauré entre-temps)"},
        {{ErrorCode::OriginFolderGone, {}, "/tmp"}, "son dossier d'origine n'existe plus ; il reste dans la corbeille"},
        {{ErrorCode::OriginFolderReadOnly, {}, "/tmp"},
         "son dossier d'origine est en lecture seule ; il reste dans la corbeille"},
        {{ErrorCode::NotRestored, "Input/output error"}, "il reste dans la corbeille (Input/output error)"},
        {{ErrorCode::NoWarmUpFolder}, "Dossier introuvable"},
        {{ErrorCode::WarmUpNotWritten, "Permission denied", "/h/Documents"},
         "Impossible d'écrire dans « /h/Documents » (Permission denied)"},
        {{ErrorCode::ActionListUnreadable, {}, "/h/uca.xml"}, "Thunar : /h/uca.xml est illisible, laissé tel quel"},
        {{ErrorCode::ActionListDamaged, "ligne 2", "/h/uca.xml"},
         "Thunar : /h/uca.xml est endommagé, laissé tel quel (ligne 2)"},
        {{ErrorCode::ActionListNotEdited, "ligne 3", "/h/uca.xml"},
         "Thunar : /h/uca.xml ne peut pas être modifié sans l'abîmer, laissé tel quel (ligne 3)"},
        {{ErrorCode::TrayIconNotCreated}, "Impossible de créer l'icône de notification"},
        {{ErrorCode::TrayIconExists}, "L'icône de la zone de notification existe déjà."},
        {{ErrorCode::ProgramIconMissing}, "L'icône du programme est introuvable."},
    };
    // A mismatch does not end the loop, so one run reports each text that differs.
    for (const auto& c : cases) EXPECT_EQ(errorText(c.error), c.text);

    // The removal wording starts with the path and has no "Thunar" prefix, where errorText puts
    // the program first for the same code.
    EXPECT_EQ(removalFailureText({ErrorCode::ActionListUnreadable, {}, "/h/uca.xml"}),
              "/h/uca.xml : illisible, laissé tel quel");
    // A detail goes in parentheses at the end. With none, as in the check above, the parentheses
    // disappear too.
    EXPECT_EQ(removalFailureText({ErrorCode::ActionListDamaged, "ligne 2", "/h/uca.xml"}),
              "/h/uca.xml : endommagé, laissé tel quel (ligne 2)");
    EXPECT_EQ(removalFailureText({ErrorCode::ActionListNotEdited, "ligne 3", "/h/uca.xml"}),
              "/h/uca.xml : ne peut pas être modifié sans l'abîmer, laissé tel quel (ligne 3)");
    // A System failure reads as path, colon, detail, which is the form errorText gives it as well.
    EXPECT_EQ(removalFailureText({ErrorCode::System, "Permission denied", "/h/x"}), "/h/x : Permission denied");
    EXPECT_EQ(unexpectedFailureText("bad_alloc"), "Erreur inattendue (bad_alloc)");
    // An empty detail must not leave "()" behind the sentence.
    EXPECT_EQ(unexpectedFailureText(""), "Erreur inattendue");
}
