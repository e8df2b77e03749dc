// Everything the page and the host say to each other: each command with its arguments and its
// reply, each event with its payload. The host keeps the same names in host/src/page_api.h; a
// test compares the two lists. Components call the host through `call`, never by a bare name.
import { invoke } from './bridge';

/** The host's settings record. */
export interface AppConfig {
  is_installed: boolean;
  is_onboarded: boolean;
}

/** The host's description of one target file. */
export interface FileInfo {
  path: string;
  name: string;
  ext: string;
  size_kb: number;
}

/** An installation that succeeded but could not make its warm-up: which folder, in the user's words. */
export interface InstallNotice {
  notice: string;
}

/** An item a start handed to the host that did not join the list, and why. */
export interface RefusedItem {
  path: string;
  reason: string;
}

/** Which windows an event subscription hears. */
export type EventTarget = { kind: 'Any' } | { kind: 'AnyLabel'; label: string };

/** Payload of each event the host sends the page. */
export interface HostEventPayloads {
  /** The target files changed (a second instance handed new items): ask for them again. */
  'hoopsweep:files_updated': unknown;
  /** Free mode was switched from outside the page (the tray menu); the new value. */
  'hoopsweep:free_mode_changed': boolean;
}

export type HostEventName = keyof HostEventPayloads;

export const HostEvents = {
  FILES_UPDATED: 'hoopsweep:files_updated',
  FREE_MODE_CHANGED: 'hoopsweep:free_mode_changed',
} as const satisfies Record<string, HostEventName>;

type NoArgs = Record<string, never>;

/** Arguments and reply of each command. A command that fails rejects with the host's text. */
export interface HostCommands {
  get_app_status: { args: NoArgs; reply: AppConfig };
  get_free_mode: { args: NoArgs; reply: boolean };
  set_free_mode: { args: { enabled: boolean }; reply: null };
  get_target_files_info: { args: NoArgs; reply: FileInfo[] };
  take_refused_items: { args: NoArgs; reply: RefusedItem[] };
  send_to_recycle_bin: { args: { path: string }; reply: true };
  restore_from_recycle_bin: { args: { path: string }; reply: true };
  open_recycle_bin: { args: NoArgs; reply: null };
  complete_onboarding: { args: NoArgs; reply: true };
  close_overlay: { args: NoArgs; reply: null };
  install_service: { args: NoArgs; reply: true | InstallNotice };
  event_listen: { args: { event: HostEventName; target: EventTarget; handler: number }; reply: number };
  event_unlisten: { args: { event: HostEventName; eventId: number }; reply: null };
}

export type CommandName = keyof HostCommands;
export type CommandArgs<C extends CommandName> = HostCommands[C]['args'];
export type CommandReply<C extends CommandName> = HostCommands[C]['reply'];

/** The members of a command's arguments; none for a command without arguments. */
type ArgumentName<C extends CommandName> = string extends keyof CommandArgs<C> ? never : keyof CommandArgs<C> & string;

// Spelled as records so that the compiler rejects a missing or an extra command, and a missing
// argument; the contract test compares these names with the host's.
const commandArguments: { [C in CommandName]: Record<ArgumentName<C>, true> } = {
  get_app_status: {},
  get_free_mode: {},
  set_free_mode: { enabled: true },
  get_target_files_info: {},
  take_refused_items: {},
  send_to_recycle_bin: { path: true },
  restore_from_recycle_bin: { path: true },
  open_recycle_bin: {},
  complete_onboarding: {},
  close_overlay: {},
  install_service: {},
  event_listen: { event: true, target: true, handler: true },
  event_unlisten: { event: true, eventId: true },
};
const eventSet: Record<HostEventName, true> = {
  'hoopsweep:files_updated': true,
  'hoopsweep:free_mode_changed': true,
};

export const COMMAND_NAMES = Object.keys(commandArguments) as CommandName[];
/** Each command's argument names. */
export const COMMAND_ARGUMENTS = Object.fromEntries(
  Object.entries(commandArguments).map(([name, members]) => [name, Object.keys(members)]),
) as Record<CommandName, string[]>;
export const EVENT_NAMES = Object.keys(eventSet) as HostEventName[];

/** Commands without arguments may be called with none. */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type
type ArgsParam<C extends CommandName> = {} extends CommandArgs<C> ? [args?: CommandArgs<C>] : [args: CommandArgs<C>];

/** Runs one host command. */
export function call<C extends CommandName>(cmd: C, ...[args]: ArgsParam<C>): Promise<CommandReply<C>> {
  return invoke<CommandReply<C>>(cmd, args ?? {});
}

/**
 * How a stand-in host answers, command by command (tests). A missing command answers null;
 * a handler that throws makes the call reject with what it threw.
 */
export type HostAnswers = {
  [C in CommandName]?: (args: CommandArgs<C>) => CommandReply<C> | Promise<CommandReply<C>>;
};
