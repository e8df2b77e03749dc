/*
 * Answers the page's calls from one table. dispatch finds the row by name, tests the arguments
 * against that row's rules and only then runs its handler, which works on the Host it is given and
 * returns a value or an error text. Handlers read their arguments without testing them again, so a
 * member a handler reads needs a rule in its row.
 */
#include "commands.h"

#include "intake.h"
#include "messages.h"
#include "recycle_bin.h"
#include "registration.h"
#include "settings.h"

namespace hoopsweep {
namespace {

using namespace page_api;

bool isBoolean(const Json& value) { return value.is_boolean(); }
bool isText(const Json& value) { return value.is_string(); }
bool isInteger(const Json& value) { return value.is_number_integer(); }
bool isUnsigned(const Json& value) { return value.is_number_unsigned(); }

constexpr ArgumentRule kEnabledFlag{"enabled", isBoolean, ArgumentType::Boolean};
constexpr ArgumentRule kPathText{"path", isText, ArgumentType::Text};
constexpr ArgumentRule kEventName{"event", isText, ArgumentType::Text};

CommandResult badArgument(std::string_view command, std::string_view member, ArgumentType type) {
    return CommandResult::failure(badArgumentText(command, member, type));
}

// The first rule `args` breaks, as the page's error; empty when all hold.
std::optional<CommandResult> checkArguments(const Command& command, const Json& args) {
    for (const ArgumentRule& rule : command.arguments) {
        // For arguments that are not an object, end() is a mere placeholder; the next test stops
        // before the iterator is read. A command without rules skips the loop and takes any
        // arguments, null included.
        const auto it = args.is_object() ? args.find(rule.member) : args.end();
        if (!args.is_object() || it == args.end() || !rule.accepts(*it))
            return badArgument(command.name, rule.member, rule.expected);
    }
    return std::nullopt;
}

Json statusJson(const AppConfig& c) {
    Json j = Json::object();
    j["is_installed"] = c.is_installed;
    j["is_onboarded"] = c.is_onboarded;
    return j;
}

// The handlers capture nothing, which lets them convert to the plain function pointer in Command;
// whatever they need comes through the host. Indexing a const Json with an absent key is
// undefined, so args["path"] and args["enabled"] depend on the rules in the same row. event_listen
// only hands out an id: the page's script pairs it with the handler number.
const std::vector<Command> kTable = {
    {kGetAppStatus,
     {},
     [](Host& host, const Json&) { return CommandResult::success(statusJson(loadSettings(host.platform.folders))); }},
    {kGetFreeMode, {}, [](Host& host, const Json&) { return CommandResult::success(host.state.freeMode()); }},
    {kSetFreeMode,
     {kEnabledFlag},
     [](Host& host, const Json& args) {
         const bool value = args["enabled"].get<bool>();
         // Stored before the event goes out, so a listener that asks for the mode at once gets the
         // new value. The state's lock is already released when emit runs.
         host.state.setFreeMode(value);
         host.platform.events.emit(kFreeModeChanged, value);
         return CommandResult::success(nullptr);
     }},
    {kGetTargetFilesInfo,
     {},
     [](Host& host, const Json&) {
         Json list = Json::array();
         for (const FileInfo& info : describeTargets(host)) list.push_back(toJson(info));
         return CommandResult::success(std::move(list));
     }},
    {kTakeRefusedItems,
     {},
     [](Host& host, const Json&) {
         Json list = Json::array();
         // Taking empties the host's list, so each refusal is reported to the page once.
         for (const RefusedItem& item : takeRefusedItems(host))
             list.push_back(Json{{"path", item.path}, {"reason", item.reason}});
         return CommandResult::success(std::move(list));
     }},
    {kSendToRecycleBin,
     {kPathText},
     [](Host& host, const Json& args) {
         return CommandResult::from(sendToRecycleBin(host, args["path"].get<std::string>()), true);
     }},
    {kRestoreFromRecycleBin,
     {kPathText},
     [](Host& host, const Json& args) {
         return CommandResult::from(restoreFromRecycleBin(host, args["path"].get<std::string>()), true);
     }},
    {kOpenRecycleBin,
     {},
     [](Host& host, const Json&) {
         openRecycleBin(host);
         return CommandResult::success(nullptr);
     }},
    {kCompleteOnboarding,
     {},
     [](Host& host, const Json&) {
         // Only this flag is changed; the callback leaves is_installed as it finds it.
         updateSettings(host.platform.folders, [](AppConfig& config) { config.is_onboarded = true; });
         return CommandResult::success(true);
     }},
    {kCloseOverlay,
     {},
     [](Host& host, const Json&) {
         // The state is reset even when there is no window or hiding fails. Clearing the targets
         // also drops the refused items and the bin receipts, so items binned before the close
         // have no record left to be asked back by.
         if (Window* window = host.mainWindow()) (void)window->hide();
         host.state.clearTargets();
         host.state.setFreeMode(false);
         return CommandResult::success(nullptr);
     }},
    {kInstallService,
     {},
     [](Host& host, const Json&) {
         const Result<Installation> done = installIntegration(host);
         if (!done) return CommandResult::failure(errorText(done.error()));
         // Installed: `true`, with a notice when the warm-up could not be made.
         if (done->warmUp) return CommandResult::success(Json{{"notice", warmUpNoticeText(*done->warmUp)}});
         return CommandResult::success(true);
     }},
    {kEventListen,
     {kEventName, {"handler", isInteger, ArgumentType::Number}},
     [](Host& host, const Json&) { return CommandResult::success(host.newSubscriptionId()); }},
    {kEventUnlisten,
     {kEventName, {"eventId", isUnsigned, ArgumentType::Number}},
     [](Host&, const Json&) { return CommandResult::success(nullptr); }},
};

}  // namespace

std::span<const Command> commandTable() { return kTable; }

// `v` is used only on success; sendToRecycleBin passes true, so the page gets either true or the
// error's text.
CommandResult CommandResult::from(const Outcome& outcome, Json v) {
    return outcome ? success(std::move(v)) : failure(errorText(outcome.error()));
}

CommandResult dispatch(Host& host, std::string_view name, const Json& args) {
    for (const Command& command : kTable) {
        if (command.name != name) continue;
        // Returning here keeps the handler from running on arguments it could not read.
        if (auto refusal = checkArguments(command, args)) return std::move(*refusal);
        return command.run(host, args);
    }
    // An unknown name is an ordinary failure, so the page's promise is rejected instead of left
    // pending.
    return CommandResult::failure(unknownCommandText(name));
}

}  // namespace hoopsweep
