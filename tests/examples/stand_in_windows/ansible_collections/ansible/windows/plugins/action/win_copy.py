# ansible.windows.win_copy, standing in: fails, in the real module's words,
# when the folder of a file's destination was not made first, as the real
# module does on a fresh machine.
import ntpath
import os

from ansible_collections.ansible.windows.plugins.action.stand_in import StandIn
from ansible_collections.ansible.windows.plugins.action.win_file import folders_file


class ActionModule(StandIn):
    MODULE = "win_copy"

    def prepared(self, prepared, task_vars):
        parent = ntpath.dirname(self._task.args["dest"])
        path = folders_file(task_vars)
        made = []
        if os.path.exists(path):
            with open(path, encoding="utf-8") as folders:
                made = folders.read().splitlines()
        if parent not in made:
            return dict(failed=True, msg="Destination directory '%s' does not exist" % parent)
        return prepared
