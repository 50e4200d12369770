#!/usr/bin/python3
"""Agency orders: what staff add to a running order, and the step it moves
to at the back end; finding an order by its number and sorting the list by
a caption, as assistive technology does them."""
import datetime
import re

from window_support import WindowTest, main, wait_until


class AgencyOrderTest(WindowTest):
    def wait_for_step(self, order_id, step):
        wait_until(lambda: self.backend.order(order_id)["step"] == step,
                   f"the order to reach step {step} at the back end")

    def test_an_inquiry_period_at_the_documents_step_moves_the_order_on(self):
        order_id = self.backend.create_order("--step", "4")
        console = self.console
        details = console.open_order(self.backend, order_id)
        console.turn_to_last_page(details)
        console.button("添加问诊时长信息", inside=details).press()

        sheet = console.dialog("设置问诊时间")
        # A period that took place, of a day at most: from 20:00 yesterday
        # to midnight (the end picker offers 00:00 on another day).
        yesterday = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
        console.pick_date_and_time("问诊开始时间", yesterday, hour=20)
        console.pick_date_and_time("问诊结束时间", datetime.date.today().isoformat())
        console.button("提交", inside=sheet).press()

        self.wait_for_step(order_id, 5)
        self.assertIn(f"{yesterday} 20:00", self.backend.cli("order show", order_id))
        # The details close and the reloaded list shows the new step.
        console.wait_gone("dialog")
        console.row(re.compile(r" 5 订单进行中$"))

    def test_an_express_number_completes_the_return(self):
        order_id = self.backend.create_order("--step", "6")
        console = self.console
        details = console.open_order(self.backend, order_id)
        console.turn_to_last_page(details)
        console.button("添加快递单号", inside=details).press()

        dialog = console.dialog("请输入需寄回的快递单号")
        console.field("请输入需寄回的快递单号", inside=dialog).type("SF1234567890")
        console.button("提交", inside=dialog).press()

        self.wait_for_step(order_id, 7)
        self.assertIn("SF1234567890", self.backend.cli("order show", order_id))

    def show_agency_orders(self):
        """The agency order tab, shown anew so that its list is loaded now."""
        console = self.console
        console.open("订单管理")
        console.tab("问诊订单").press()
        console.tab("代办订单").press()

    def test_an_order_is_found_by_its_number_and_the_row_says_so(self):
        order_id = self.backend.create_order("--step", "2")
        number = self.backend.order(order_id)["basicOrderInfo"]["orderNumber"]
        self.show_agency_orders()
        self.console.field("搜索").enter(number.lower())
        self.console.row(re.compile(re.escape(" 订单编号:" + number) + "$"))

    def test_a_caption_sorts_both_ways_and_says_which(self):
        self.backend.create_order("--step", "3")
        self.show_agency_orders()
        header = self.console.find("table column header", "当前进度")
        self.assertEqual(header.node.description, "未排序")
        for state in ("升序", "降序", "升序"):
            header.press()
            wait_until(lambda: header.node.description == state, f"the caption to say {state}")
        # A caption of a column that cannot be sorted says no sort state,
        # and a press on it leaves the sort as it was.
        account = self.console.find("table column header", "所属用户")
        self.assertEqual(account.node.description, "")
        account.press()
        self.assertEqual(header.node.description, "升序")
        self.assertEqual(account.node.description, "")


if __name__ == "__main__":
    main()
