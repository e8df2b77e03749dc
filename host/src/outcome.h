// How an operation that may fail says so: success, or an Error naming what went wrong and
// carrying the system's own words. Shells and core return these; only messages.cpp turns
// an Error into the French the user reads.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace hoopsweep {

enum class ErrorCode {
    // Nothing to add to the system's own words (`detail`), about `item` when it is named.
    System,
    // The recycle bin: what kept the item out of it.
    NotInSelection,  // `item` is not in the current selection
    ItemNotFound,
    AccessDenied,
    NoUsableBin,  // this volume has no bin
    ReadOnlyVolume,
    NotBinned,           // any other reason, in `detail`
    BinRefusesItem,      // the bin would have destroyed it instead: it stays
    ItemNotMoved,        // the system answered success but the item is still there
    DestroyedNotBinned,  // the system deleted it for good instead of binning it
    // What the shell's file operations report without words of their own.
    ItemInUse,    // another program holds it open
    PathTooLong,  // its path, or the one it would get, is too long
    BinFull,      // not enough room in the bin for it
    // Bringing an item back from the bin: why it stays there.
    NotBinnedHere,         // `item` was not moved to the bin by this showing of the overlay
    NameTaken,             // its original place holds an item of that name
    GoneFromBin,           // the bin was emptied, or the item restored by other means
    OriginFolderGone,      // the folder it came from no longer exists
    OriginFolderReadOnly,  // that folder cannot be written to
    NotRestored,           // any other reason, in `detail`
    // Why a handed-over item did not join the selection (ItemNotFound and AccessDenied too).
    NameTooLong,
    NameNotUtf8,  // its repaired spelling would name another item
    // Installation.
    NoWarmUpFolder,        // neither Documents nor the Desktop is a folder (`item`: the one looked for)
    WarmUpNotWritten,      // a warm-up file could not be written in the folder `item`
    ActionListUnreadable,  // a file manager's list of user actions, `item`, cannot be read
    ActionListDamaged,     // ... or cannot be parsed (`detail`)
    ActionListNotEdited,   // ... or would not read the same once edited (`detail`)
    // The notification-area icon.
    TrayIconNotCreated,
    TrayIconExists,
    ProgramIconMissing,
    MenuItemUnknown,  // no check item of that id in the tray's menu
    // What the desktop did not carry out; callers drop these.
    WindowRefused,         // a show, hide, fullscreen, restore or focus of the overlay
    NotificationNotShown,  // the notification could not be handed to the desktop
};

struct Error {
    Error() = default;
    Error(ErrorCode code, std::string detail = {}, std::string item = {})
        : code(code), detail(std::move(detail)), item(std::move(item)) {}

    ErrorCode code = ErrorCode::System;
    // The system's words, as it gave them.
    std::string detail;
    // The file, folder or entry concerned, when the text names it.
    std::string item;
    bool operator==(const Error&) const = default;
};

// Success, or the error that ended the operation.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    Outcome(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }
    bool operator==(const Outcome&) const = default;

private:
    std::optional<Error> error_;
};

// A value, or the error that kept the operation from producing it.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(state_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(state_); }
    // The error alone, for a caller that passes it on.
    Outcome outcome() const { return ok() ? Outcome() : Outcome(error()); }

private:
    std::variant<T, Error> state_;
};

}  // namespace hoopsweep
