# ansible.windows.win_file, standing in: the prepared result, and the folder
# made remembered for the copy (tests/examples/ansible-playbook-test.sh).
import os

from ansible_collections.ansible.windows.plugins.action.stand_in import StandIn


def folders_file(task_vars):
    return os.path.join(os.environ["STAND_IN_STATE"], task_vars["inventory_hostname"] + ".folders")


class ActionModule(StandIn):
    MODULE = "win_file"

    def prepared(self, prepared, task_vars):
        if self._task.args.get("state") == "directory" and not prepared.get("failed"):
            with open(folders_file(task_vars), "a", encoding="utf-8") as folders:
                folders.write(self._task.args["path"].rstrip("\\") + "\n")
        return prepared
