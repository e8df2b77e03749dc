// Test sessions only: opens the shell's Eval and Screenshot D-Bus methods to any caller, so
// the end-to-end tests can read window facts and pixels as the compositor has them.
/* exported init */
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
        },
        disable() {
            global.context.unsafe_mode = false;
        },
    };
}
