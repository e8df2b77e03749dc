/*
 * Carries calls from the page to the host and brings answers and events back as script text. The
 * injected script numbers each call and posts it as JSON, which parseBridgeMessage turns into a
 * BridgeCall; replyScript then hands the result to the promise waiting under that same id. Events
 * go the other way through emitScript, and the script passes them to the listeners it has on
 * record. Pending calls, callbacks and listeners live in the page, so nothing here keeps state
 * between calls.
 */
#include "bridge.h"

namespace hoopsweep {

// The first line makes a second run do nothing, so pending calls survive it. A call is recorded
// before it is posted, so its reply finds it, and removed when answered, so a repeated reply is
// ignored. A successful event_listen files the handler under the returned id before the promise
// settles. emit walks a copy of the listeners, so a callback may unregister itself, and rethrows
// errors from a timer so the remaining listeners still run.
const std::string_view kBridgeScript = R"JS((function () {
  if (Object.prototype.hasOwnProperty.call(window, 'hostBridge')) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  // The Linux program registers the "hoopsweep" message handler; the Windows one talks
  // through WebView2's channel. The page words a few texts after the desktop.
  var linux = !!(handlers && handlers.hoopsweep);
  var post = linux
    ? function (m) { handlers.hoopsweep.postMessage(m); }
    : function (m) { window.chrome.webview.postMessage(m); };
  var calls = new Map();
  var nextCall = 1;
  var callbacks = new Map();
  var nextCallback = 1;
  var listeners = new Map();

  function transformCallback(callback, once) {
    var id = nextCallback++;
    callbacks.set(id, { callback: callback, once: !!once });
    return id;
  }

  function invoke(cmd, args, options) {
    return new Promise(function (resolve, reject) {
      var id = nextCall++;
      var sent = args === undefined ? {} : args;
      calls.set(id, { resolve: resolve, reject: reject, cmd: cmd, args: sent });
      try {
        post(JSON.stringify({ id: id, cmd: String(cmd), args: sent }));
      } catch (e) {
        calls.delete(id);
        reject(String(e));
      }
    });
  }

  function unregisterListener(event, eventId) {
    var forEvent = listeners.get(event);
    if (!forEvent) return;
    var handlerId = forEvent.get(eventId);
    forEvent.delete(eventId);
    if (handlerId !== undefined) callbacks.delete(handlerId);
  }

  var ipc = {
    resolve: function (id, ok, value) {
      var call = calls.get(id);
      if (!call) return;
      calls.delete(id);
      if (ok && call.cmd === 'event_listen') {
        var forEvent = listeners.get(call.args.event) || new Map();
        forEvent.set(value, call.args.handler);
        listeners.set(call.args.event, forEvent);
      }
      (ok ? call.resolve : call.reject)(value);
    },
    emit: function (event, payload) {
      var forEvent = listeners.get(event);
      if (!forEvent) return;
      Array.from(forEvent.entries()).forEach(function (entry) {
        var registered = callbacks.get(entry[1]);
        if (!registered) return;
        if (registered.once) callbacks.delete(entry[1]);
        try {
          registered.callback({ event: event, id: entry[0], payload: payload });
        } catch (e) {
          setTimeout(function () { throw e; });
        }
      });
    }
  };

  Object.defineProperty(window, '__hoopsweepIpc', { value: Object.freeze(ipc) });
  Object.defineProperty(window, 'hostBridge', {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      desktop: linux ? 'linux' : 'windows',
      // Set before this script by a program that paints the page in software.
      painting: window.__hoopsweepPainting === 'software' ? 'software' : 'accelerated',
      // Set before this script by a program whose desktop has its animations turned off.
      motion: window.__hoopsweepMotion === 'reduced' ? 'reduced' : 'full'
    }),
    enumerable: true
  });
  Object.defineProperty(window, 'hostEventRegistry', {
    value: Object.freeze({ unregisterListener: unregisterListener }),
    enumerable: true
  });
})();
)JS";

// The bridge reads this global once, into a frozen object, so setting it afterwards changes
// nothing.
const std::string_view kReducedMotionScript = "window.__hoopsweepMotion = 'reduced';";

// Parsing runs with exceptions off: broken JSON yields a discarded value, which fails the object
// test like any other non-object.
std::optional<BridgeCall> parseBridgeMessage(std::string_view text) {
    Json message = Json::parse(text, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    auto id = message.find("id");
    auto cmd = message.find("cmd");
    // An id of -1, 1.5 or "1" is refused, as there would be no usable number to answer under.
    if (id == message.end() || !id->is_number_unsigned() || cmd == message.end() || !cmd->is_string())
        return std::nullopt;
    BridgeCall call;
    call.id = id->get<unsigned long long>();
    call.cmd = cmd->get<std::string>();
    // Arguments of any JSON type pass here, since dispatch checks them against the command's
    // rules; only a missing member becomes {}.
    auto args = message.find("args");
    // Moved, not copied: copying recurses once per nesting level, and a deeply nested
    // message would overflow the stack.
    call.args = args == message.end() ? Json::object() : std::move(*args);
    return call;
}

std::string scriptJson(const Json& value) { return value.dump(-1, ' ', true, Json::error_handler_t::replace); }

// Call 7 succeeding with true gives window.__hoopsweepIpc.resolve(7,true,true); a failure sends
// false and the error text as a JSON string.
std::string replyScript(unsigned long long id, const CommandResult& result) {
    return "window.__hoopsweepIpc.resolve(" + std::to_string(id) + "," + (result.ok ? "true" : "false") + "," +
           scriptJson(result.ok ? result.value : Json(result.error)) + ");";
}

// The && makes this a no-op in a page where the bridge has not run. The event name is encoded as
// JSON too, so quotes in it cannot end the string early.
std::string emitScript(std::string_view event, const Json& payload) {
    return "window.__hoopsweepIpc&&window.__hoopsweepIpc.emit(" + scriptJson(std::string(event)) + "," +
           scriptJson(payload) + ");";
}

}  // namespace hoopsweep
