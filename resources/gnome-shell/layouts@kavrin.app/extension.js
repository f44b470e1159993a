/* Kavrin's bridge to GNOME Shell's input sources.
 *
 * The Shell owns the keyboard layout: a layout group locked by another program is put
 * back within milliseconds. This extension lets Kavrin ask the Shell itself to select
 * a source, and read the current one, on the Shell's session bus connection:
 *
 *   object /app/kavrin/Layouts, interface app.kavrin.Layouts
 *   Activate(s source) -> b   "xkb:ru", "xkb:de+nodeadkeys", "ibus:kavrin"; true once the
 *                             source is the current one
 *   Current() -> s            the current source in the same form, "" when there is none
 *   List() -> as              every configured source, in the Shell's order
 *
 * Nothing else is exported and nothing is stored.
 */
const { Gio } = imports.gi;
const Keyboard = imports.ui.status.keyboard;

const kInterface = `
<node>
  <interface name="app.kavrin.Layouts">
    <method name="Activate">
      <arg type="s" direction="in" name="source"/>
      <arg type="b" direction="out" name="current"/>
    </method>
    <method name="Current">
      <arg type="s" direction="out" name="source"/>
    </method>
    <method name="List">
      <arg type="as" direction="out" name="sources"/>
    </method>
    <property name="Version" type="u" access="read"/>
  </interface>
</node>`;

function nameOf(source) {
    return source ? `${source.type}:${source.id}` : '';
}

class Layouts {
    get Version() {
        return 1;
    }

    Current() {
        return nameOf(Keyboard.getInputSourceManager().currentSource);
    }

    List() {
        const sources = Keyboard.getInputSourceManager().inputSources;
        return Object.keys(sources)
            .map(index => sources[index])
            .sort((a, b) => a.index - b.index)
            .map(nameOf);
    }

    Activate(wanted) {
        const manager = Keyboard.getInputSourceManager();
        const sources = manager.inputSources;
        for (const index of Object.keys(sources)) {
            const source = sources[index];
            if (nameOf(source) !== wanted)
                continue;
            if (manager.currentSource !== source)
                source.activate(false);
            return nameOf(manager.currentSource) === wanted;
        }
        return false;
    }
}

class Extension {
    enable() {
        this._exported = Gio.DBusExportedObject.wrapJSObject(kInterface, new Layouts());
        this._exported.export(Gio.DBus.session, '/app/kavrin/Layouts');
    }

    disable() {
        if (this._exported) {
            this._exported.unexport();
            this._exported = null;
        }
    }
}

function init() {
    return new Extension();
}
