#include "commands.h"

#include "intake.h"
#include "messages.h"
#include "registration.h"
#include "settings.h"
#include "window_config.h"

namespace hoopsweep {

std::vector<std::string> HostState::targetsSnapshot() {
    std::lock_guard lock(targetsMutex_);
    return targets_.paths();
}

void HostState::clearTargets() {
    std::lock_guard lock(targetsMutex_);
    targets_.clear();
}

bool HostState::freeMode() {
    std::lock_guard lock(freeModeMutex_);
    return freeMode_;
}

void HostState::setFreeMode(bool enabled) {
    std::lock_guard lock(freeModeMutex_);
    freeMode_ = enabled;
}

bool HostState::toggleFreeMode() {
    std::lock_guard lock(freeModeMutex_);
    freeMode_ = !freeMode_;
    return freeMode_;
}

CommandResult CommandResult::from(const Outcome& outcome, Json v) {
    return outcome ? success(std::move(v)) : failure(errorText(outcome.error()));
}

Window* Host::mainWindow() { return platform.windows.find(kMainWindowLabel); }

unsigned long long Host::subscribe(const std::string& event) {
    std::lock_guard lock(subscriptionsMutex_);
    const auto id = nextSubscription_++;
    subscriptions_.emplace(id, event);
    return id;
}

void Host::unsubscribe(const std::string& event, unsigned long long id) {
    std::lock_guard lock(subscriptionsMutex_);
    auto it = subscriptions_.find(id);
    if (it != subscriptions_.end() && it->second == event) subscriptions_.erase(it);
}

std::size_t Host::subscriptionCount() {
    std::lock_guard lock(subscriptionsMutex_);
    return subscriptions_.size();
}

namespace {

CommandResult badArgument(std::string_view command, std::string_view member, std::string_view type) {
    return CommandResult::failure(badArgumentText(command, member, type));
}

// Returns the member when present with the right JSON type.
const Json* member(const Json& args, const char* name, Json::value_t type) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(name);
    if (it == args.end()) return nullptr;
    return it->type() == type ? &*it : nullptr;
}

Json statusJson(const AppConfig& c) {
    Json j = Json::object();
    j["is_installed"] = c.is_installed;
    j["is_onboarded"] = c.is_onboarded;
    return j;
}

}  // namespace

CommandResult Host::dispatch(std::string_view name, const Json& args) {
    if (name == "get_app_status") return CommandResult::success(statusJson(loadSettings(platform.folders)));

    if (name == "get_free_mode") return CommandResult::success(state.freeMode());

    if (name == "set_free_mode") {
        const Json* enabled = member(args, "enabled", Json::value_t::boolean);
        if (!enabled) return badArgument(name, "enabled", "un booléen");
        const bool value = enabled->get<bool>();
        state.setFreeMode(value);
        platform.events.emit(kFreeModeChanged, value);
        return CommandResult::success(nullptr);
    }

    if (name == "get_target_files_info") {
        Json list = Json::array();
        for (const FileInfo& info : describeTargets(*this)) list.push_back(toJson(info));
        return CommandResult::success(std::move(list));
    }

    if (name == "take_refused_items") {
        Json list = Json::array();
        for (const RefusedItem& item : takeRefusedItems(*this)) list.push_back(Json{{"path", item.path}, {"reason", item.reason}});
        return CommandResult::success(std::move(list));
    }

    if (name == "send_to_recycle_bin") {
        const Json* path = member(args, "path", Json::value_t::string);
        if (!path) return badArgument(name, "path", "un texte");
        return CommandResult::from(sendToRecycleBin(*this, path->get<std::string>()), true);
    }

    if (name == "open_recycle_bin") {
        openRecycleBin(*this);
        return CommandResult::success(nullptr);
    }

    if (name == "complete_onboarding") {
        updateSettings(platform.folders, [](AppConfig& config) { config.is_onboarded = true; });
        return CommandResult::success(true);
    }

    if (name == "close_overlay") {
        if (Window* window = mainWindow()) window->hide();
        state.clearTargets();
        state.setFreeMode(false);
        return CommandResult::success(nullptr);
    }

    if (name == "install_service") {
        return CommandResult::from(installIntegration(*this), true);
    }

    if (name == "event_listen") {
        const Json* event = member(args, "event", Json::value_t::string);
        if (!event) return badArgument(name, "event", "un texte");
        if (!args.contains("handler") || !args["handler"].is_number_integer())
            return badArgument(name, "handler", "un nombre");
        return CommandResult::success(subscribe(event->get<std::string>()));
    }

    if (name == "event_unlisten") {
        const Json* event = member(args, "event", Json::value_t::string);
        if (!event) return badArgument(name, "event", "un texte");
        if (!args.contains("eventId") || !args["eventId"].is_number_unsigned())
            return badArgument(name, "eventId", "un nombre");
        unsubscribe(event->get<std::string>(), args["eventId"].get<unsigned long long>());
        return CommandResult::success(nullptr);
    }

    return CommandResult::failure(unknownCommandText(name));
}

}  // namespace hoopsweep
