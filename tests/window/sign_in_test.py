#!/usr/bin/python3
"""The day's first and last steps: signing in and signing out."""
from window_support import WindowTest, main


def paired_sessions(backend):
    """Sessions of the demo account that finished the key agreement."""
    return backend.rows("SELECT s.id FROM sessions s JOIN accounts a ON a.id = s.account_id "
                        "WHERE a.name = 'demo' AND s.shared_key IS NOT NULL")


class SignInTest(WindowTest):
    signs_in = False

    def test_signing_in_opens_the_home_page_with_a_paired_session(self):
        console = self.console
        user_name = console.field("用户名*")
        self.assertTrue(user_name.focused, "the user name should have the keyboard at start")
        # The unreachable-server banner is hidden, so it is not in the tree.
        self.assertEqual(console.find_all(None, "无法连接服务器", hidden_too=True), [])

        user_name.type("demo")
        console.field("密码*").type("agent-demo")
        console.button("继续").press()

        console.wait_for_text("加密通信已建立")
        console.rail_entry("医院信息")
        self.assertEqual(len(paired_sessions(self.backend)), 1)

    def test_a_wrong_password_keeps_the_sign_in_page_and_says_why(self):
        console = self.console
        console.field("用户名*").type("demo")
        console.field("密码*").type("wrong-password")
        console.button("继续").press()

        console.wait_for_text("用户名或密码错误")
        console.button("继续")
        self.assertEqual(paired_sessions(self.backend), [])


class SignOutTest(WindowTest):
    def test_signing_out_ends_the_session_at_the_back_end(self):
        console = self.console
        console.rail_entry("注销登录").press()
        dialog = console.dialog("您确认要注销登录吗？")
        console.button("确认", inside=dialog).press()

        console.field("用户名*")
        console.wait_gone(console.RAIL_ENTRY_ROLES, "注销登录")
        self.assertEqual(paired_sessions(self.backend), [])

    def test_cancelling_the_sign_out_keeps_the_page(self):
        console = self.console
        console.open("医院信息")
        console.rail_entry("注销登录").press()
        console.button("取消", inside=console.dialog("您确认要注销登录吗？")).press()

        console.wait_gone(("dialog", "alert"), "您确认要注销登录吗？")
        console.page("医院信息")
        self.assertEqual(len(paired_sessions(self.backend)), 1)


if __name__ == "__main__":
    main()
