# The part the stand-ins share: a host whose inventory prepares a result
# for the module (stand_in_win_file, stand_in_win_copy, stand_in_win_command)
# gets it, as the real module would have returned it; any other host is
# reached for real, through its own connection, so that a machine that is
# off or refuses the login fails as Ansible makes it fail.
from ansible.plugins.action import ActionBase


class StandIn(ActionBase):
    # The module's short name: win_file, win_copy, win_command.
    MODULE = None

    def run(self, tmp=None, task_vars=None):
        result = super().run(tmp, task_vars)
        prepared = self._templar.template(task_vars.get("stand_in_" + self.MODULE))
        if prepared is None:
            # Raises the connection's own failure for a machine that cannot
            # be reached or refuses the login.
            self._low_level_execute_command("exit 0")
            result.update(failed=True, msg="the stand-in has no result for this machine")
            return result
        result.update(self.prepared(dict(prepared), task_vars))
        return result

    def prepared(self, prepared, task_vars):
        return prepared
