# ansible.windows.win_command, standing in: the prepared result, which
# holds what the real module returns (rc, stdout, stderr; a failure's msg),
# and "sleep" seconds to take first, for a check that outlasts its task.
# What it was asked to run, and the task's timeout, are written down for
# the test to read.
import json
import os
import time

from ansible_collections.ansible.windows.plugins.action.stand_in import StandIn


class ActionModule(StandIn):
    MODULE = "win_command"

    def prepared(self, prepared, task_vars):
        asked = os.path.join(os.environ["STAND_IN_STATE"], task_vars["inventory_hostname"] + ".command")
        with open(asked, "w", encoding="utf-8") as out:
            json.dump({"args": self._task.args, "timeout": self._task.timeout}, out)
        time.sleep(prepared.pop("sleep", 0))
        # The real module fails on any status but 0; the task's failed_when
        # decides.
        if "rc" in prepared and "failed" not in prepared:
            prepared["failed"] = prepared["rc"] != 0
            if prepared["failed"]:
                prepared.setdefault("msg", "non-zero return code")
        return prepared
