// The headless game under node: the process's environment (HOUSEGUARD_ASSETS, HOME, TZ, ...)
// reaches the game's getenv, and the host's files are its own (NODERAWFS).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (const name of Object.keys(process.env)) ENV[name] = process.env[name];
});
