# ansible.windows.win_command, standing in: the prepared result, which
# holds what the real module returns (rc, stdout, stderr; a failure's msg),
# and "sleep" seconds that the check takes. What it was asked to run, and
# the task's limits, are written down for the test to read.
#
# In the background (async, poll: 0), as the playbook runs it, the check's
# result goes where the real job's would, a file named by its job id in
# the machine's async folder (~/.ansible_async), which Ansible's own async_status reads
# (the test reaches these machines through the local connection for that):
# at once, or after "sleep" seconds by a process of its own; and after the
# job's time limit, when "sleep" is longer, what Windows' async watchdog
# writes then (ansible/executor/powershell/async_watchdog.ps1).
import json
import os
import subprocess
import sys
import time

from ansible_collections.ansible.windows.plugins.action.stand_in import StandIn

WATCHDOG_TIMEOUT = {"failed": True, "msg": "timed out waiting for module completion"}


class ActionModule(StandIn):
    MODULE = "win_command"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        # As the real module's: a check may run in the background.
        self._supports_async = True

    def prepared(self, prepared, task_vars):
        host = task_vars["inventory_hostname"]
        state = os.environ["STAND_IN_STATE"]
        with open(os.path.join(state, host + ".command"), "w", encoding="utf-8") as out:
            json.dump({"args": self._task.args, "timeout": self._task.timeout,
                       "async": self._task.async_val, "poll": self._task.poll}, out)
        sleep = prepared.pop("sleep", 0)
        # The real module fails on any status but 0; the task's failed_when
        # decides.
        if "rc" in prepared and "failed" not in prepared:
            prepared["failed"] = prepared["rc"] != 0
            if prepared["failed"]:
                prepared.setdefault("msg", "non-zero return code")
        if not self._task.async_val:
            time.sleep(sleep)
            return prepared
        job = "%s.%d" % (host, time.monotonic_ns())
        # Where Ansible's async_status looks, as it finds the folder.
        folder = self._remote_expand_user(self.get_shell_option("async_dir", default="~/.ansible_async"))
        os.makedirs(folder, exist_ok=True)
        results = os.path.join(folder, job)
        ended = dict(prepared) if sleep <= self._task.async_val else dict(WATCHDOG_TIMEOUT)
        if sleep == 0:
            with open(results, "w", encoding="utf-8") as out:
                json.dump(ended, out)
        else:
            # Running until then: the file says it started.
            with open(results, "w", encoding="utf-8") as out:
                json.dump({"started": 1, "finished": 0, "ansible_job_id": job}, out)
            writer = subprocess.Popen(
                [sys.executable, "-c",
                 "import json, sys, time; time.sleep(float(sys.argv[1])); "
                 "open(sys.argv[2] + '.new', 'w').write(sys.argv[3]); "
                 "import os; os.replace(sys.argv[2] + '.new', sys.argv[2])",
                 str(min(sleep, self._task.async_val)), results, json.dumps(ended)],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)
            with open(os.path.join(state, "jobs.pids"), "a", encoding="utf-8") as pids:
                pids.write("%d\n" % writer.pid)
        return {"started": 1, "finished": 0, "ansible_job_id": job, "results_file": results,
                "changed": False}
