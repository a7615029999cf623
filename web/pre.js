// The page's side of the browser build, run inside the module before the game starts:
// persistent storage for the data folder (IDBFS at /data) and the sprites decoded by the
// browser (the game's SVG rasteriser draws them, src/platform/web/svg_rasterizer_web.cpp).

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  Module.hgStorageOk = false;
  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    console.warn("houseguard: no persistent storage (" + e + "); progress lasts this visit");
    return;
  }
  addRunDependency("hg-storage");
  try {
    FS.syncfs(true, function (error) {
      Module.hgStorageOk = !error;
      if (error) console.warn("houseguard: persistent storage unavailable (" + error + ")");
      removeRunDependency("hg-storage");
    });
  } catch (e) {
    console.warn("houseguard: persistent storage unavailable (" + e + ")");
    removeRunDependency("hg-storage");
  }
});

// One tab at a time plays on the stored progress: the first holds a lock for its life, a second
// one plays with its saves turned off (the game's folder lock reads the reason from ENV).
Module.preRun.push(function () {
  if (!navigator.locks) return;
  addRunDependency("hg-lock");
  navigator.locks.request("houseguard-data", { ifAvailable: true }, function (lock) {
    if (!lock) ENV.HOUSEGUARD_DATA_IN_USE = "another tab of this page is playing";
    removeRunDependency("hg-lock");
    return lock ? new Promise(function () {}) : undefined;
  }).catch(function (error) {
    console.warn("houseguard: no tab lock (" + error + ")");
    removeRunDependency("hg-lock");
  });
});

// Copies the data folder out to persistent storage; a request during a copy makes one more.
Module.hgSyncStorage = function () {
  if (!Module.hgStorageOk) return;
  if (Module.hgSyncing) {
    Module.hgSyncAgain = true;
    return;
  }
  Module.hgSyncing = true;
  FS.syncfs(false, function (error) {
    Module.hgSyncing = false;
    if (error) {
      console.warn("houseguard: saving to persistent storage failed (" + error + ")");
      Module.hgStorageOk = false;  // the game says so once; the progress stays in memory
      return;
    }
    if (Module.hgSyncAgain) {
      Module.hgSyncAgain = false;
      Module.hgSyncStorage();
    }
  });
};

// Decodes every sprite of the asset package into an image, then lets the game start.
Module.hgStartPage = function () {
  const folder = "/assets/sprites/";
  const names = FS.readdir(folder).filter(function (name) { return name.endsWith(".svg"); });
  Module.hgSprites = {};
  Promise.all(names.map(function (name) {
    const blob = new Blob([FS.readFile(folder + name)], { type: "image/svg+xml" });
    // The address stays valid for the page's life: an SVG is drawn again from it at each size.
    const image = new Image();
    image.src = URL.createObjectURL(blob);
    return image.decode().then(function () {
      Module.hgSprites[folder + name] = image;
    }, function () {
      console.warn("houseguard: the browser cannot decode " + name);
    });
  })).then(function () { Module.hgPageReady = true; });
};

// A hidden tab runs no frames, so the page saves when it is hidden or closed.
function hgSaveNow() {
  if (Module._hg_web_save_now) Module._hg_web_save_now();
}
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") hgSaveNow();
});
window.addEventListener("pagehide", hgSaveNow);

// ?replay=ADDRESS: the replay file at that address becomes /replay.hgreplay, which the game plays
// (web/shell.html passes --replay); ?replay=dropped: the file dropped on the page, which waits
// in the tab's session storage. A file that cannot be fetched is missing, and the game says so.
Module.preRun.push(function () {
  const source = new URLSearchParams(location.search).get("replay");
  if (!source) return;
  addRunDependency("hg-replay");
  const done = function (text) {
    if (text !== null) FS.writeFile("/replay.hgreplay", text);
    removeRunDependency("hg-replay");
  };
  if (source === "dropped") {
    done(sessionStorage.getItem("hgReplay"));
    return;
  }
  fetch(source).then(function (response) {
    if (!response.ok) throw new Error("HTTP " + response.status);
    return response.text();
  }).then(done, function (error) {
    console.warn("houseguard: the replay " + source + " could not be fetched (" + error + ")");
    done(null);
  });
});

// A replay file dropped on the page: the page opens again to play it.
document.addEventListener("dragover", function (event) { event.preventDefault(); });
document.addEventListener("drop", function (event) {
  event.preventDefault();
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) return;
  file.text().then(function (text) {
    hgSaveNow();
    sessionStorage.setItem("hgReplay", text);
    const query = new URLSearchParams(location.search);
    query.set("replay", "dropped");
    location.search = query.toString();
  });
});
